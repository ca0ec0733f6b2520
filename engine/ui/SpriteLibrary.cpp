// Sprite references to sprites, with the loaded images and atlases kept for the run.
#include "engine/ui/SpriteLibrary.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/render/ImageDecode.h"
#include "engine/render/Texture.h"
#include "engine/ui/BuiltinIcons.h"

namespace hx {

namespace {

struct State {
  std::map<std::string, std::shared_ptr<const SpriteAtlas>, std::less<>> atlases;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures;  // null: unreadable
};

State& S() {
  static State s;
  return s;
}

const SpriteAtlas* FindAtlas(std::string_view name) {
  State& s = S();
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
  const ContentRoot& root = AssetDatabase::Default().content();
  std::string key, bytes, why;
  // Known by the normal form of the path, so "a/./b.png" and "a/b.png" are one image; a
  // refused path is remembered as given, so it is reported once.
  const bool inside = root.Normalize(path, key, why);
  if (!inside) key = std::string(path);
  auto it = s.textures.find(key);
  if (it != s.textures.end()) return it->second;
  std::shared_ptr<Texture> t;
  if (!inside || !root.Read(key, bytes, why)) {
    LogError("SpriteLibrary: cannot read image " + root.DisplayPath(key) + ": " + why);
  } else {
    DecodedImage image;
    if (!DecodeImage(bytes.data(), bytes.size(), image, why)) {
      LogError("SpriteLibrary: " + root.DisplayPath(key) + " is not an image: " + why);
    } else {
      t = Texture::FromPixels(image.width, image.height, std::move(image.rgba));
    }
  }
  s.textures.emplace(std::move(key), t);
  return t;
}

}  // namespace hx
