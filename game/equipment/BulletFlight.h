// BulletFlight: on the root of a bullet template, it flies the bullet straight along its
// heading at the template's speed. The weapon gives a bullet its place, heading, size and
// tint and ends it; whatever it touches on its way is up to the rest of the template (the
// shipped bullet is a trigger tagged "Trap", so an enemy it touches dies).
#pragma once

#include "engine/core/Component.h"

namespace hexpress {

class BulletFlight : public hx::Component {
  HX_TYPE(BulletFlight, hx::Component)

 public:
  float speed = 12;  // world units per second

  static void Describe(auto& t) { t.Field("speed", &BulletFlight::speed); }

  void Update() override;
};

}  // namespace hexpress
