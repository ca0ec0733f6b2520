// Ray: a half line from an origin along a unit direction, as cameras make them for picking.
#pragma once

#include "engine/math/Math.h"

namespace hx {

struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace hx
