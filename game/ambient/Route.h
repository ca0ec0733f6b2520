// Route: a loop of waypoints for the city's decorative traffic (skaters, trains). The
// waypoints are transforms listed in travel order in the scene data; a route that lists
// none takes every active object below it instead, in hierarchy order, as laid out. The
// colour and marker size are how the route is drawn when inspected.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace hexpress {

class Route : public hx::Component {
  HX_TYPE(Route, hx::Component)

 public:
  hx::Color rayColor{1, 1, 1, 1};
  float sphereSize = 0.1f;
  std::vector<hx::Ref<hx::Transform>> path_objs;  // the waypoints in travel order
  std::vector<hx::Ref<hx::Transform>> theArray;   // working list of the rebuild

  static void Describe(auto& t) {
    t.Field("rayColor", &Route::rayColor);
    t.Field("sphereSize", &Route::sphereSize);
    t.Field("path_objs", &Route::path_objs);
  }

  // Refills path_objs with every active transform below the route, in hierarchy order.
  void RebuildFromChildren();

  int GetWaypointCount() const { return static_cast<int>(path_objs.size()); }
  // The waypoint at `index`, or nullptr outside the list or when it was destroyed.
  hx::Transform* GetWaypoint(int index) const;

  void Awake() override;
};

}  // namespace hexpress
