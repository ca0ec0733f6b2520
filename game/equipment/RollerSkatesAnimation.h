// RollerSkatesAnimation: one roller skate under a walking unit glides out and back, lifts,
// and turns with the stride. A pair runs in step unless one of them shifts its clock
// (`_timeShift`), which puts it `_timeShiftAmount` seconds ahead of its partner; a skate
// without the shift always runs on the plain clock.
#pragma once

#include "game/equipment/VehicleAnimation.h"

namespace hexpress {

class RollerSkatesAnimation : public VehicleAnimation {
  HX_TYPE(RollerSkatesAnimation, VehicleAnimation)

 public:
  float speed = 10;       // radians per second, glide and lift
  float speedRot = 10;    // radians per second, turn
  float amplPosX = 0.5f;  // glide, local units
  float amplPosY = 0.2f;  // lift, local units
  float amplRotZ = 30;    // roll, degrees
  float amplRotY = 30;    // turn, degrees

  static void Describe(auto& t) {
    VehicleAnimation::Describe(t);
    t.Field("speed", &RollerSkatesAnimation::speed);
    t.Field("speedRot", &RollerSkatesAnimation::speedRot);
    t.Field("amplPosX", &RollerSkatesAnimation::amplPosX);
    t.Field("amplPosY", &RollerSkatesAnimation::amplPosY);
    t.Field("amplRotZ", &RollerSkatesAnimation::amplRotZ);
    t.Field("amplRotY", &RollerSkatesAnimation::amplRotY);
    t.Field("_timeShift", &RollerSkatesAnimation::_timeShift);
    t.Field("_timeShiftAmount", &RollerSkatesAnimation::_timeShiftAmount);
  }

  bool GetTimeShift() const { return _timeShift; }
  float GetTimeShiftAmount() const { return _timeShiftAmount; }

 protected:
  void Animate(float i) override;

 private:
  bool _timeShift = false;
  float _timeShiftAmount = 0.1f;
};

}  // namespace hexpress
