// BuoyAnimation: a buoy bobs up and down about where it was placed and rocks from side to
// side, each motion starting at a random phase so buoys never move in step.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace hexpress {

class BuoyAnimation : public hx::Component {
  HX_TYPE(BuoyAnimation, hx::Component)

 public:
  float indexPos = 0, indexRot = 0;  // random in [0, 1] on the first frame
  float _amplPosY = 0;               // world units
  float _speedPosY = 0;              // radians per second
  float _amplRotZ = 0;               // degrees
  float _speedRotZ = 0;              // radians per second
  hx::Vec3 _startPosition{0, 0, 0};

  static void Describe(auto& t) {
    t.Field("_amplPosY", &BuoyAnimation::_amplPosY);
    t.Field("_speedPosY", &BuoyAnimation::_speedPosY);
    t.Field("_amplRotZ", &BuoyAnimation::_amplRotZ);
    t.Field("_speedRotZ", &BuoyAnimation::_speedRotZ);
  }

  void Start() override;
  void Update() override;
};

}  // namespace hexpress
