// A tree's sway.
#include "game/ambient/TreeAnimation.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/ambient/RandomPick.h"

namespace hexpress {

// Start draws three amplitudes and three speeds independently, and Update feeds them to cosines of
// one running clock. An empty amplitudes list leaves the angles at 0.
void TreeAnimation::Start() {
  ReportIfEmpty(amplitudes, "TreeAnimation", *this, "amplitudes");
  ReportIfEmpty(rotSpeeds, "TreeAnimation", *this, "rotSpeeds");
  _amplitudeX = RandomPick(amplitudes);
  _amplitudeY = RandomPick(amplitudes);
  _amplitudeZ = RandomPick(amplitudes);
  _rotSpeedX = RandomPick(rotSpeeds);
  _rotSpeedY = RandomPick(rotSpeeds);
  _rotSpeedZ = RandomPick(rotSpeeds);
}

void TreeAnimation::Update() {
  index += hx::Time::DeltaTime();
  // Cosine is 1 at time 0, so amplitudes of 4 start at 2, 4 and 4 degrees.
  transform().SetLocalEulerAngles({_amplitudeX * std::cos(index * _rotSpeedX) * 0.5f,
                                   _amplitudeY * std::cos(index * _rotSpeedY),
                                   _amplitudeZ * std::cos(index * _rotSpeedZ)});
}

}  // namespace hexpress
