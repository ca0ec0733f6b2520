// One step of a mover along its route, shared by skaters and trains: move towards the
// waypoint without overshooting it, turn part of the way towards the direction that is
// left, and tell whether the waypoint was within reach before the move. A mover standing
// exactly on its waypoint has no direction to turn to and keeps its rotation.
#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace hexpress {

// Returns true when `target` was at most `reachDistance` away before the move.
bool StepTowardsWaypoint(hx::Transform& mover, hx::Vec3 target, float maxMove, float turnFraction, float reachDistance);

}  // namespace hexpress
