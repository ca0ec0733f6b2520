// InfinityTrajectory: an object traces a horizontal figure-eight (a lemniscate) in its
// parent's x-y plane about where it started, koef / 2 to each side. Every copy reads the
// engine's one clock, so two with the same speed move in step.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace hexpress {

class InfinityTrajectory : public hx::Component {
  HX_TYPE(InfinityTrajectory, hx::Component)

 public:
  float speed = 1;  // radians per second; a loop takes 2 pi / speed seconds
  float koef = 1;   // size
  hx::Vec2 _startPos{0, 0};

  static void Describe(auto& t) {
    t.Field("speed", &InfinityTrajectory::speed);
    t.Field("koef", &InfinityTrajectory::koef);
  }

  // The offset from the start position at time t.
  static hx::Vec2 Offset(float speed, float koef, float t);

  void Start() override;
  void Update() override;
};

}  // namespace hexpress
