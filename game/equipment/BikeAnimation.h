// BikeAnimation: a bike under a walking unit rocks from side to side, bobs, leans and
// steers with the unit's stride, and its wheels spin. The wheels turn by a fixed angle each
// frame (not each second), so their spin follows the frame rate.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/equipment/VehicleAnimation.h"

namespace hexpress {

class BikeAnimation : public VehicleAnimation {
  HX_TYPE(BikeAnimation, VehicleAnimation)

 public:
  float speed = 10;       // radians per second
  float amplPosX = 0.5f;  // sideways rock, local units
  float amplPosY = 0.2f;  // bob, local units
  float amplRotZ = 30;    // lean, degrees
  float amplRotY = 30;    // steer, degrees
  std::vector<hx::Ref<hx::Transform>> wheels;
  float wheelsAngle = 5;  // degrees per frame about each wheel's own x axis

  static void Describe(auto& t) {
    VehicleAnimation::Describe(t);
    t.Field("speed", &BikeAnimation::speed);
    t.Field("amplPosX", &BikeAnimation::amplPosX);
    t.Field("amplPosY", &BikeAnimation::amplPosY);
    t.Field("amplRotZ", &BikeAnimation::amplRotZ);
    t.Field("amplRotY", &BikeAnimation::amplRotY);
    t.Field("wheels", &BikeAnimation::wheels);
    t.Field("wheelsAngle", &BikeAnimation::wheelsAngle);
  }

 protected:
  void Animate(float i) override;
};

}  // namespace hexpress
