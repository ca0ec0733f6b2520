// MathParabola: the arc every thrown parcel follows: straight from start to end on the
// ground plane, with a lift that peaks `height` above the straight line at half time.
#pragma once

#include "engine/math/Math.h"

namespace hexpress {

class MathParabola {
 public:
  // The point at time t (0 at the start, 1 at the end). The line is followed with t clamped
  // to [0, 1]; the lift uses t itself, so values past the ends dip below the line.
  static hx::Vec3 Parabola(hx::Vec3 start, hx::Vec3 end, float height, float t);
};

}  // namespace hexpress
