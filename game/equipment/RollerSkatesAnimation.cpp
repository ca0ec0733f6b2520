// RollerSkatesAnimation: the skate's pose on its (possibly shifted) clock.
#include "game/equipment/RollerSkatesAnimation.h"

#include <cmath>

namespace hexpress {

void RollerSkatesAnimation::Animate(float i) {
  if (!_timeShift) _timeShiftAmount = 0;
  const float u = i + _timeShiftAmount;
  const float c = std::cos(speed * u);
  transform().SetLocalPosition(_startPos + hx::Vec3(-amplPosX * c, std::abs(amplPosY * std::sin(speed * u)), 0));
  transform().SetLocalEulerAngles({0, amplRotY * std::cos(speedRot * u), -amplRotZ * c});
}

}  // namespace hexpress
