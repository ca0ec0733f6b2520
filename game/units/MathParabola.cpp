// MathParabola: the throw arc.
#include "game/units/MathParabola.h"

namespace hexpress {

hx::Vec3 MathParabola::Parabola(hx::Vec3 start, hx::Vec3 end, float height, float t) {
  const float c = hx::math::Clamp01(t);
  const float x = start.x + (end.x - start.x) * c;
  const float z = start.z + (end.z - start.z) * c;
  // With height 4, t = 0.5 lifts by -4 + 8 = 4, and t = 0.25 by -1 + 4 = 3.
  const float y = (-4 * height * t * t + 4 * height * t) + (start.y + (end.y - start.y) * c);
  return {x, y, z};
}

}  // namespace hexpress
