// Sprite: a rectangle of a texture to draw, with the border that stays unstretched when it
// is drawn sliced (the rounded corners of a panel). A value: copying one shares the texture.
#pragma once

#include <memory>

#include "engine/math/Math.h"

namespace hx {

class Texture;

struct Sprite {
  std::shared_ptr<Texture> texture;  // none: a flat colour
  Vec2 uvMin{0, 0};                  // texture coordinates, (0,0) the texture's bottom-left
  Vec2 uvMax{1, 1};
  Vec2 size{0, 0};          // source pixels
  Vec4 border{0, 0, 0, 0};  // slicing border in source pixels: left, bottom, right, top

  explicit operator bool() const { return texture != nullptr; }
};

}  // namespace hx
