// MeshRenderer: draws a mesh at its object's transform with its own material: a colour and
// an optional main texture. Every renderer's material is its own, so SetColor on one
// parcel never tints another; the renderer still draws all renderers of one mesh and
// texture in a single instanced call, whatever their colours.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnabledList.h"

namespace hx {

class Mesh;
class Texture;

class MeshRenderer : public Component {
  HX_TYPE(MeshRenderer, Component)

 public:
  // A generated shape (Box, HexPrism, Cylinder, Cone, Pyramid, Wedge, Sphere, Capsule,
  // Quad, Plane) or a
  // Wavefront .obj file under the content root.
  std::string mesh = "Box";
  Color color;
  std::string texture;  // image under the content root; empty for flat colour
  bool castShadows = true;
  bool receiveShadows = true;

  static void Describe(auto& t) {
    t.Field("mesh", &MeshRenderer::mesh);
    t.Field("color", &MeshRenderer::color);
    t.Field("texture", &MeshRenderer::texture);
    t.Field("castShadows", &MeshRenderer::castShadows);
    t.Field("receiveShadows", &MeshRenderer::receiveShadows);
  }

  void SetColor(Color c) { color = c; }
  Color GetColor() const { return color; }
  // Replaces the texture named by `texture` until called again with nullptr.
  void SetTexture(std::shared_ptr<Texture> texture);
  // Replaces the mesh named by `mesh` until called again with nullptr.
  void SetMesh(std::shared_ptr<Mesh> mesh);

  // What is drawn, resolving the names when they changed. Never null: an unknown mesh name
  // is reported once and drawn as a box.
  Mesh& sharedMesh();
  // nullptr for flat colour (or a texture that could not be read, reported once).
  Texture* mainTexture();

  // Enabled renderers on active objects; the index changes as others come and go.
  static const std::vector<MeshRenderer*>& All();
  // Changes whenever a renderer is enabled or disabled.
  static uint64_t RegistryVersion();

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<Mesh> mesh_;
  std::shared_ptr<Texture> texture_;
  std::string meshResolved_;
  std::string textureResolved_;
  bool meshOverride_ = false;
  bool textureOverride_ = false;
  bool textureTried_ = false;
  EnabledList<MeshRenderer>::Slot enabled_;
};

}  // namespace hx
