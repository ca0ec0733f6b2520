// A buoy's bobbing and rocking.
#include "game/ambient/BuoyAnimation.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace hexpress {

// Swings a buoy's height and tilt on two cosine clocks, each started at a random point within the
// first second. Update adds the offset to the position saved in Start rather than to the current
// one, so the motion does not drift.
void BuoyAnimation::Start() {
  _startPosition = transform().localPosition();
  indexPos = hx::Random::Range(0.0f, 1.0f);
  indexRot = hx::Random::Range(0.0f, 1.0f);
}

void BuoyAnimation::Update() {
  const float dt = hx::Time::DeltaTime();
  indexPos += dt;
  indexRot += dt;
  transform().SetLocalPosition(_startPosition + hx::Vec3(0, _amplPosY * std::cos(_speedPosY * indexPos), 0));
  transform().SetLocalEulerAngles({0, 0, _amplRotZ * std::cos(_speedRotZ * indexRot)});
}

}  // namespace hexpress
