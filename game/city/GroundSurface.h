// GroundSurface: marks a renderer of a grass tile as part of its city's ground. The city's
// GroundController puts each of its pool textures on every surface under it as well as on
// its own renderer; the painted texture carries the grass colour, so the tile is drawn in
// `tint` (white: the texture as painted) while a texture is on.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace hexpress {

class GroundSurface : public hx::Component {
  HX_TYPE(GroundSurface, hx::Component)

 public:
  hx::Color tint;  // white unless the scene says otherwise

  static void Describe(auto& t) { t.Field("tint", &GroundSurface::tint); }
};

}  // namespace hexpress
