// Moving and turning towards a waypoint.
#include "game/ambient/WaypointStep.h"

namespace hexpress {

// Measures the distance, moves, then turns from the new position, so the result describes the
// place the mover left.
bool StepTowardsWaypoint(hx::Transform& mover, hx::Vec3 target, float maxMove, float turnFraction,
                         float reachDistance) {
  const hx::Vec3 from = mover.position();
  const float d = hx::math::Length(target - from);
  const hx::Vec3 at = hx::math::MoveTowards(from, target, maxMove);
  mover.SetPosition(at);
  const hx::Vec3 ahead = target - at;
  // The squared length is compared, so the turn is skipped within about 0.000001 units.
  if (hx::math::Dot(ahead, ahead) > 1e-12f)
    mover.SetRotation(hx::math::Slerp(mover.rotation(), hx::math::LookRotation(ahead), turnFraction));
  return d <= reachDistance;
}

}  // namespace hexpress
