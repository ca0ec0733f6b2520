// Sprite references to sprites, with the loaded images and atlases kept for the run.
#include "engine/ui/SpriteLibrary.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/BuiltinIcons.h"

namespace hx {

namespace {

struct State {
  std::string root = "content";
  std::map<std::string, std::shared_ptr<const SpriteAtlas>, std::less<>> atlases;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures;  // null: unreadable
};

State& S() {
  static State s;
  return s;
}

bool EscapesRoot(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.front() == '\\') return true;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(start, end - start) == "..") return true;
    start = end + 1;
  }
  return false;
}

const SpriteAtlas* FindAtlas(std::string_view name) {
  State& s = S();
  auto it = s.atlases.find(name);
  if (it != s.atlases.end()) return it->second.get();
  if (name == BuiltinIcons::kAtlasName) return &BuiltinIcons::Atlas();
  return nullptr;
}

}  // namespace

void SpriteLibrary::SetContentRoot(std::string directory) { S().root = std::move(directory); }
const std::string& SpriteLibrary::contentRoot() { return S().root; }

void SpriteLibrary::AddAtlas(std::shared_ptr<const SpriteAtlas> atlas) {
  if (!atlas) return;
  S().atlases[atlas->name()] = std::move(atlas);
}

bool SpriteLibrary::Find(std::string_view reference, Sprite& out) {
  out = Sprite{};
  const size_t colon = reference.find(':');
  if (colon != std::string_view::npos) {
    const SpriteAtlas* atlas = FindAtlas(reference.substr(0, colon));
    if (!atlas) return false;
    int index = atlas->Find(reference.substr(colon + 1));
    if (index < 0) return false;
    out = atlas->Get(index);
    return true;
  }
  std::shared_ptr<Texture> t = LoadTexture(reference);
  if (!t) return false;
  out.texture = t;
  out.size = Vec2(static_cast<float>(t->width()), static_cast<float>(t->height()));
  return true;
}

std::shared_ptr<Texture> SpriteLibrary::LoadTexture(std::string_view path) {
  State& s = S();
  auto it = s.textures.find(path);
  if (it != s.textures.end()) return it->second;
  std::shared_ptr<Texture> t;
  if (EscapesRoot(path))
    LogError("SpriteLibrary: image path " + std::string(path) + " is outside the content root");
  else
    t = Texture::Load(s.root + "/" + std::string(path));
  s.textures.emplace(std::string(path), t);
  return t;
}

}  // namespace hx
