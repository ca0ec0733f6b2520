// Waypoint lists of routes.
#include "game/ambient/Route.h"

#include "engine/core/GameObject.h"

namespace hexpress {

namespace {
// Walks the hierarchy depth first, parent before children, to fill a route that lists no
// waypoints; an inactive object cuts off its whole branch.
void Collect(hx::Transform& t, std::vector<hx::Ref<hx::Transform>>& out) {
  if (!t.gameObject().activeSelf()) return;
  out.emplace_back(&t);
  for (hx::Transform* c : t.children()) Collect(*c, out);
}
}  // namespace

void Route::Awake() {
  if (path_objs.empty()) RebuildFromChildren();
}

void Route::RebuildFromChildren() {
  theArray.clear();
  Collect(transform(), theArray);
  path_objs.clear();
  // The walk starts at the route's own transform, which is no waypoint and is dropped here.
  for (const auto& t : theArray)
    if (t.Get() != &transform()) path_objs.push_back(t);
}

hx::Transform* Route::GetWaypoint(int index) const {
  if (index < 0 || index >= GetWaypointCount()) return nullptr;
  return path_objs[static_cast<size_t>(index)].Get();
}

}  // namespace hexpress
