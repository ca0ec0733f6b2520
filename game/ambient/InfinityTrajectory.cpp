// The figure-eight.
#include "game/ambient/InfinityTrajectory.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace hexpress {

// Moves an object along a closed curve computed from the clock, not step by step, so frame rate
// does not alter the path. At t = 0 the offset is (koef / 2, 0).
hx::Vec2 InfinityTrajectory::Offset(float speed, float koef, float t) {
  const float k = koef / (3 - std::cos(2 * speed * t));
  return {k * std::cos(speed * t), 0.5f * k * std::sin(2 * speed * t)};
}

void InfinityTrajectory::Start() {
  const hx::Vec3 p = transform().localPosition();
  _startPos = {p.x, p.y};
}

void InfinityTrajectory::Update() {
  const hx::Vec2 o = Offset(speed, koef, hx::Time::TimeSinceStart());
  // Only x and y come from the start position; z is set to 0.
  transform().SetLocalPosition({_startPos.x + o.x, _startPos.y + o.y, 0});
}

}  // namespace hexpress
