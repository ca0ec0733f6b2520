// SkateboardAnimation: the board's slide and swing.
#include "game/equipment/SkateboardAnimation.h"

#include <cmath>

namespace hexpress {

void SkateboardAnimation::Animate(float i) {
  transform().SetLocalPosition(_startPos + hx::Vec3(amplPosX * std::cos(speed * i), 0, 0));
  transform().SetLocalEulerAngles({0, -amplRotY * std::sin(speed * i), 0});
}

}  // namespace hexpress
