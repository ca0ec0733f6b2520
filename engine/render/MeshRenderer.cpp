// Mesh renderers: name resolution and the registry the renderer walks each frame. The
// registry is swap-removed (order does not matter: the renderer sorts by mesh and texture)
// and versioned, so the renderer knows when to rebuild its sorted copy.
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Assets.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace hx {

namespace {

// Unordered: a city has thousands, and the render queue sorts what it draws anyway.
EnabledList<MeshRenderer>& Registry() {
  static EnabledList<MeshRenderer> all(EnabledList<MeshRenderer>::Order::Unordered);
  return all;
}

bool EndsWith(const std::string& s, std::string_view end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

const std::vector<MeshRenderer*>& MeshRenderer::All() { return Registry().items(); }
uint64_t MeshRenderer::RegistryVersion() { return Registry().version(); }

void MeshRenderer::OnEnable() { Registry().Add(this, enabled_); }

void MeshRenderer::OnDisable() { Registry().Remove(enabled_); }

void MeshRenderer::SetTexture(std::shared_ptr<Texture> t) {
  textureOverride_ = t != nullptr;
  texture_ = std::move(t);
  textureResolved_.clear();
  textureTried_ = false;
}

void MeshRenderer::SetMesh(std::shared_ptr<Mesh> m) {
  meshOverride_ = m != nullptr;
  mesh_ = std::move(m);
  meshResolved_.clear();
}

Mesh& MeshRenderer::sharedMesh() {
  if (meshOverride_) return *mesh_;
  if (mesh_ && meshResolved_ == mesh) return *mesh_;
  meshResolved_ = mesh;
  mesh_ = EndsWith(mesh, ".obj") ? Assets::LoadMesh(mesh) : Mesh::Primitive(mesh);
  if (!mesh_) {
    LogError("MeshRenderer on '" + gameObject().name() + "': unknown mesh '" + mesh + "'; drawing a Box");
    mesh_ = Mesh::Primitive("Box");
  }
  return *mesh_;
}

Texture* MeshRenderer::mainTexture() {
  if (textureOverride_) return texture_.get();
  if (textureTried_ && textureResolved_ == texture) return texture_.get();
  textureTried_ = true;
  textureResolved_ = texture;
  texture_ = texture.empty() ? nullptr : Assets::LoadTexture(texture);
  return texture_.get();
}

}  // namespace hx
