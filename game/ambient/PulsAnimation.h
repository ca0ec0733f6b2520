// PulsAnimation: a prop pulses in size, between its rest size and amplScale above it (or
// below it, when pulsing down), with a period of pi / speed seconds.
#pragma once

#include "engine/core/Component.h"

namespace hx {
class Transform;
}

namespace hexpress {

class PulsAnimation : public hx::Component {
  HX_TYPE(PulsAnimation, hx::Component)

 public:
  float amplScale = 0.2f;  // fraction of the rest size
  float speed = 5;         // radians per second
  bool _isPulsDown = false;
  float index = 0;
  float _scale = 0;  // the latest offset from the rest size

  static void Describe(auto& t) {
    t.Field("amplScale", &PulsAnimation::amplScale);
    t.Field("speed", &PulsAnimation::speed);
    t.Field("_isPulsDown", &PulsAnimation::_isPulsDown);
  }

  void PlayPulsAnimation(float _amplScale, float _speed, hx::Transform& target);
  void Update() override;
};

}  // namespace hexpress
