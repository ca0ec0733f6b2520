// A prop's pulse.
#include "game/ambient/PulsAnimation.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace hexpress {

// Pulses a uniform scale with the absolute value of a cosine. With amplitude 0.2 it runs between 1
// and 1.2, or between 0.8 and 1 when _isPulsDown is set. Each call advances the clock, so call it
// once a frame.
void PulsAnimation::PlayPulsAnimation(float _amplScale, float _speed, hx::Transform& target) {
  index += hx::Time::DeltaTime();
  float s = std::fabs(std::cos(index * _speed) * _amplScale);
  if (_isPulsDown) s -= _amplScale;
  _scale = s;
  target.SetLocalScale(hx::Vec3(1 + s));
}

void PulsAnimation::Update() { PlayPulsAnimation(amplScale, speed, transform()); }

}  // namespace hexpress
