// Cached asset loading under the content root; meshes come from .obj text (ObjReader).
#include "engine/render/Assets.h"

#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/render/Mesh.h"
#include "engine/render/ObjReader.h"
#include "engine/render/Texture.h"

namespace hx {

namespace {

struct Cache {
  std::unordered_map<std::string, std::shared_ptr<Texture>> textures;  // null: known missing
  std::unordered_map<std::string, std::shared_ptr<Mesh>> meshes;
};

// Never freed, so no GL object is deleted by a static destructor after the context is gone.
Cache& TheCache() {
  static Cache* c = new Cache();
  return *c;
}

// The cache key of `path`: its normal form, or the path as given when it is refused (so a
// refused path is reported once too).
std::string KeyOf(const std::string& path, bool& inside, std::string& why) {
  std::string key;
  inside = AssetDatabase::Default().content().Normalize(path, key, why);
  return inside ? key : path;
}

// The file's bytes; false (logged, `what` naming the asset kind) when it cannot be read.
bool ReadAsset(const std::string& key, bool inside, std::string why, const char* what, std::string& bytes) {
  const ContentRoot& root = AssetDatabase::Default().content();
  if (!inside) {
    LogError(std::string("Assets: cannot read ") + what + " '" + key + "': " + why);
    return false;
  }
  if (!root.Read(key, bytes, why)) {
    LogError(std::string("Assets: cannot read ") + what + " " + root.DisplayPath(key) + ": " + why);
    return false;
  }
  return true;
}

}  // namespace

std::shared_ptr<Texture> Assets::LoadTexture(const std::string& path) {
  bool inside = false;
  std::string why;
  const std::string key = KeyOf(path, inside, why);
  auto& textures = TheCache().textures;
  auto it = textures.find(key);
  if (it != textures.end()) return it->second;
  std::string bytes;
  std::shared_ptr<Texture> t;
  if (ReadAsset(key, inside, why, "texture", bytes)) {
    std::string problem;
    t = Texture::FromEncoded(std::move(bytes), problem);
    if (!t) LogError("Assets: " + AssetDatabase::Default().content().DisplayPath(key) + " is not an image: " + problem);
  }
  textures.emplace(key, t);
  return t;
}

std::shared_ptr<Mesh> Assets::LoadMesh(const std::string& path) {
  bool inside = false;
  std::string why;
  const std::string key = KeyOf(path, inside, why);
  auto& meshes = TheCache().meshes;
  auto it = meshes.find(key);
  if (it != meshes.end()) return it->second;
  std::string text;
  std::shared_ptr<Mesh> m;
  if (ReadAsset(key, inside, why, "mesh", text)) {
    const std::string name = AssetDatabase::Default().content().DisplayPath(key);
    ObjMesh obj = ReadObj(text);
    if (const std::string problems = obj.Problems(name); !problems.empty()) LogError("Assets: " + problems);
    if (!obj.triangles.empty()) m = Mesh::FromTriangles(key, std::move(obj.triangles));
    else LogError("Assets: " + name + " has no triangles");
  }
  meshes.emplace(key, m);
  return m;
}

void Assets::Clear() {
  TheCache().textures.clear();
  TheCache().meshes.clear();
}

}  // namespace hx
