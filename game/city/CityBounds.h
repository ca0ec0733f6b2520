// CityBounds: keeps the object it sits on (the courier) over the city. The stick walks the
// courier anywhere; without a limit one long drag leaves the island and the camera, which
// stops at its own radius, loses sight of it. Every physics step, after the walk, the
// position is clamped into a rectangle of the ground (x and z; height untouched).
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace hexpress {

class CityBounds : public hx::Component {
  HX_TYPE(CityBounds, hx::Component)

 public:
  hx::Vec2 min{-10, -10};  // world x, z
  hx::Vec2 max{10, 10};

  static void Describe(auto& t) {
    t.Field("min", &CityBounds::min, {-10000, 10000});
    t.Field("max", &CityBounds::max, {-10000, 10000});
  }

  // Runs after the walk of the same object: listed after PlayerMovement in the scene.
  void FixedUpdate() override { Clamp(); }
  void Clamp();
};

void RegisterCityTypes();

}  // namespace hexpress
