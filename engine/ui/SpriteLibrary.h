// SpriteLibrary: turns the sprite references that scene data and game code use into
// sprites. A reference is either "atlas:sprite" (a registered atlas; "icons" is the
// built-in icon atlas) or an image path under the content root ("sprites/panel.png"), read
// through the renderer's one image cache (Assets::LoadTexture), so a file that is both a
// texture and a sprite is read and decoded once. Paths never leave the root.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"

namespace hx {

class SpriteLibrary {
 public:
  // Makes an atlas reachable as "<atlas name>:<sprite name>"; a later one of the same
  // name replaces it.
  static void AddAtlas(std::shared_ptr<const SpriteAtlas> atlas);

  // False, with `out` left empty, when the reference names nothing; the caller reports it,
  // so that it can say which element asked.
  static bool Find(std::string_view reference, Sprite& out);
};

}  // namespace hx
