// RollerSkatesAnimation: the skate's pose on its (possibly shifted) clock. The turn is built
// from the two half angles it has (the same bits as the Euler angles), and a turn as fast as
// the glide shares its cosine.
#include "game/equipment/RollerSkatesAnimation.h"

#include <cmath>

namespace hexpress {

void RollerSkatesAnimation::Animate(float i) {
  if (!_timeShift) _timeShiftAmount = 0;
  const float u = i + _timeShiftAmount;
  const float c = std::cos(speed * u);
  const float turn = speedRot == speed ? c : std::cos(speedRot * u);
  transform().SetLocalPosition(_startPos + hx::Vec3(-amplPosX * c, std::abs(amplPosY * std::sin(speed * u)), 0));
  transform().SetLocalRotation(
      hx::math::FromHalfTurns({}, hx::math::HalfTurnOf(amplRotY * turn), hx::math::HalfTurnOf(-amplRotZ * c)));
}

}  // namespace hexpress
