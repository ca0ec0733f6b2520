// SkateboardAnimation: a skateboard under a walking unit slides from side to side and
// swings its nose with the stride; it stays on the ground.
#pragma once

#include "game/equipment/VehicleAnimation.h"

namespace hexpress {

class SkateboardAnimation : public VehicleAnimation {
  HX_TYPE(SkateboardAnimation, VehicleAnimation)

 public:
  float speed = 10;       // radians per second
  float amplPosX = 0.5f;  // slide, local units
  float amplRotY = 15;    // swing of the nose, degrees

  static void Describe(auto& t) {
    VehicleAnimation::Describe(t);
    t.Field("speed", &SkateboardAnimation::speed);
    t.Field("amplPosX", &SkateboardAnimation::amplPosX);
    t.Field("amplRotY", &SkateboardAnimation::amplRotY);
  }

 protected:
  void Animate(float i) override;
};

}  // namespace hexpress
