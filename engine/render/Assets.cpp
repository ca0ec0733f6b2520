// Cached asset loading under the content root, and a small .obj reader (enough for props
// exported from a modelling tool: positions, texture coordinates, polygon faces).
#include "engine/render/Assets.h"

#include <stb/stb_image.h>

#include <sstream>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/render/Mesh.h"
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

// "7", "7/3", "7//2" or "7/3/2": the position and texture coordinate indices (1-based,
// negative counts from the end); 0 when absent.
void ParseCorner(const std::string& s, long& v, long& vt) {
  v = vt = 0;
  size_t slash = s.find('/');
  v = std::strtol(s.c_str(), nullptr, 10);
  if (slash != std::string::npos && slash + 1 < s.size() && s[slash + 1] != '/')
    vt = std::strtol(s.c_str() + slash + 1, nullptr, 10);
}

std::shared_ptr<Mesh> ParseObj(const std::string& text, const std::string& name) {
  std::istringstream in(text);
  std::vector<Vec3> positions;
  std::vector<Vec2> uvs;
  std::vector<MeshVertex> triangles;
  std::string line;
  auto corner = [&](const std::string& token, MeshVertex& out) {
    long v = 0, vt = 0;
    ParseCorner(token, v, vt);
    long pi = v < 0 ? long(positions.size()) + v : v - 1;
    long ti = vt < 0 ? long(uvs.size()) + vt : vt - 1;
    if (pi < 0 || pi >= long(positions.size())) return false;
    out.position = positions[size_t(pi)];
    out.uv = ti >= 0 && ti < long(uvs.size()) ? uvs[size_t(ti)] : Vec2(0);
    return true;
  };
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    std::string kind;
    ls >> kind;
    if (kind == "v") {
      Vec3 p;
      ls >> p.x >> p.y >> p.z;
      p.x = -p.x;  // modelling tools write right-handed files; mirroring keeps the windings
      positions.push_back(p);
    } else if (kind == "vt") {
      Vec2 t;
      ls >> t.x >> t.y;
      uvs.push_back(t);
    } else if (kind == "f") {
      std::vector<MeshVertex> poly;
      std::string token;
      while (ls >> token) {
        MeshVertex mv{};
        if (!corner(token, mv)) {
          LogError("Assets: " + name + ": face refers to a missing vertex: " + line);
          poly.clear();
          break;
        }
        poly.push_back(mv);
      }
      for (size_t i = 1; i + 1 < poly.size(); ++i) {
        triangles.push_back(poly[0]);
        triangles.push_back(poly[i]);
        triangles.push_back(poly[i + 1]);
      }
    }
  }
  if (triangles.empty()) return nullptr;
  return Mesh::FromTriangles(name, std::move(triangles));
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
    int w = 0, h = 0, n = 0;
    stbi_uc* px = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), int(bytes.size()), &w, &h, &n, 4);
    if (!px) {
      LogError("Assets: " + AssetDatabase::Default().content().DisplayPath(key) + " is not an image: " +
               (stbi_failure_reason() ? stbi_failure_reason() : "?"));
    } else {
      t = Texture::FromPixels(w, h, std::vector<uint8_t>(px, px + size_t(w) * size_t(h) * 4));
      stbi_image_free(px);
    }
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
    m = ParseObj(text, key);
    if (!m) LogError("Assets: " + AssetDatabase::Default().content().DisplayPath(key) + " has no triangles");
  }
  meshes.emplace(key, m);
  return m;
}

void Assets::Clear() {
  TheCache().textures.clear();
  TheCache().meshes.clear();
}

}  // namespace hx
