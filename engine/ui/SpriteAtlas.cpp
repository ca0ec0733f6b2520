// Atlas bookkeeping: pixel rectangles to texture coordinates (bottom-left origin).
#include "engine/ui/SpriteAtlas.h"

#include "engine/render/Texture.h"

namespace hx {

// Keeps an append-only list of named sprites that share one texture, so an index returned by Add
// stays good for the atlas's life. Names are not checked for duplicates, and Find returns the
// first match.
SpriteAtlas::SpriteAtlas(std::string name, std::shared_ptr<Texture> texture)
    : name_(std::move(name)), texture_(std::move(texture)) {}

int SpriteAtlas::Add(std::string spriteName, int x, int y, int width, int height, Vec4 border) {
  Sprite s;
  s.texture = texture_;
  const float tw = texture_ ? static_cast<float>(texture_->width()) : 1.0f;
  const float th = texture_ ? static_cast<float>(texture_->height()) : 1.0f;
  // Flips y, since pixel rows count down from the top: in a texture 64 pixels high, y 0 with
  // height 16 becomes 0.75 to 1. Without a texture the divisor is 1.
  s.uvMin = Vec2(static_cast<float>(x) / tw, 1.0f - static_cast<float>(y + height) / th);
  s.uvMax = Vec2(static_cast<float>(x + width) / tw, 1.0f - static_cast<float>(y) / th);
  s.size = Vec2(static_cast<float>(width), static_cast<float>(height));
  s.border = border;
  entries_.push_back({std::move(spriteName), std::move(s)});
  return static_cast<int>(entries_.size()) - 1;
}

int SpriteAtlas::Find(std::string_view spriteName) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].name == spriteName) return static_cast<int>(i);
  return -1;
}

Sprite SpriteAtlas::Get(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= entries_.size()) return {};
  return entries_[static_cast<size_t>(index)].sprite;
}

const std::string& SpriteAtlas::NameOf(int index) const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string none;
  if (index < 0 || static_cast<size_t>(index) >= entries_.size()) return none;
  return entries_[static_cast<size_t>(index)].name;
}

}  // namespace hx
