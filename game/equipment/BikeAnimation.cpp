// BikeAnimation: the bike's pose and the wheels' turn.
#include "game/equipment/BikeAnimation.h"

#include <cmath>

namespace hexpress {

void BikeAnimation::Animate(float i) {
  const float s = std::sin(speed * i), c = std::cos(speed * i);
  transform().SetLocalPosition(_startPos + hx::Vec3(amplPosX * c, std::abs(amplPosY * s), 0));
  transform().SetLocalEulerAngles({0, amplRotY * s, amplRotZ * c});
  for (const hx::Ref<hx::Transform>& wheel : wheels)
    if (hx::Transform* w = wheel.Get()) w->Rotate(hx::Vec3(wheelsAngle, 0, 0));
}

}  // namespace hexpress
