// Sprite references to sprites, with the atlases kept for the run.
#include "engine/ui/SpriteLibrary.h"

#include <map>

#include "engine/render/Assets.h"
#include "engine/render/Texture.h"
#include "engine/ui/BuiltinIcons.h"

namespace hx {

namespace {

// Resolves a reference by its first colon: with one it is an atlas and sprite name, without one an
// image path for Assets. Registered atlases live in one function-local static, created on first
// use.
struct State {
  std::map<std::string, std::shared_ptr<const SpriteAtlas>, std::less<>> atlases;
};

State& S() {
  static State s;
  return s;
}

const SpriteAtlas* FindAtlas(std::string_view name) {
  State& s = S();
  // Registered atlases are searched first, so one added under the built-in name takes its place.
  auto it = s.atlases.find(name);
  if (it != s.atlases.end()) return it->second.get();
  if (name == BuiltinIcons::kAtlasName) return &BuiltinIcons::Atlas();
  return nullptr;
}

}  // namespace

void SpriteLibrary::AddAtlas(std::shared_ptr<const SpriteAtlas> atlas) {
  if (!atlas) return;
  S().atlases[atlas->name()] = std::move(atlas);
}

bool SpriteLibrary::Find(std::string_view reference, Sprite& out) {
  // Cleared up front so that every failing return leaves it empty.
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
  std::shared_ptr<Texture> t = Assets::LoadTexture(std::string(reference));
  if (!t) return false;
  // The default texture coordinates already span the whole image, and the border stays zero.
  out.texture = t;
  out.size = Vec2(static_cast<float>(t->width()), static_cast<float>(t->height()));
  return true;
}

}  // namespace hx
