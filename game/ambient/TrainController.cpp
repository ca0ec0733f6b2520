// A train's start and its run round the route.
#include "game/ambient/TrainController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/ambient/WaypointStep.h"

namespace hexpress {

// Start puts the train on its starting waypoint, and only that success lets FixedUpdate step it
// from point to point, wrapping to 0 after the last.
void TrainController::Start() {
  hx::Transform* start = route ? route->GetWaypoint(number) : nullptr;
  if (!start) {
    hx::LogError("TrainController. " + gameObject().name() + " Has No Waypoint " + std::to_string(number) + ".");
    return;
  }
  // The first step finds this waypoint at distance 0, within reach, and so moves the target on to
  // the next.
  currentPointID = number;
  transform().SetPosition(start->position());
  _placed = true;
}

void TrainController::FixedUpdate() {
  if (!canGo || !_placed) return;
  Route* r = route.Get();
  const int count = r ? r->GetWaypointCount() : 0;
  if (count == 0) return;
  if (currentPointID < 0 || currentPointID >= count) currentPointID = 0;
  hx::Transform* waypoint = r->GetWaypoint(currentPointID);
  // A destroyed waypoint holds the train in place, since the index does not advance past it.
  if (!waypoint) return;
  const float dt = hx::Time::DeltaTime();
  if (StepTowardsWaypoint(transform(), waypoint->position(), dt * speed, dt * rotationSpeed, reachDistance))
    ++currentPointID;
  if (currentPointID >= count) currentPointID = 0;
}

}  // namespace hexpress
