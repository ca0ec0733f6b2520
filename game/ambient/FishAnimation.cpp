// A fish's tail and body swing.
#include "game/ambient/FishAnimation.h"

#include <cmath>

#include "engine/core/Time.h"
#include "game/ambient/RandomPick.h"

namespace hexpress {

// Turns the tail by a cosine of elapsed time and the body by a tenth of that angle the opposite
// way: at 45 degrees of tail the body stands at -4.5. Either part may be unset.
void FishAnimation::Start() {
  _amplitudeY = 45;
  ReportIfEmpty(rotSpeeds, "FishAnimation", *this, "rotSpeeds");
  _rotSpeedY = RandomPick(rotSpeeds);
}

void FishAnimation::Update() {
  index += hx::Time::DeltaTime();
  const float a = _amplitudeY * std::cos(index * _rotSpeedY);
  if (tail) tail->SetLocalEulerAngles({0, a, 0});
  if (body) body->SetLocalEulerAngles({0, -0.1f * a, 0});
}

}  // namespace hexpress
