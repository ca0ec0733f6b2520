// An object's swing about its vertical axis.
#include "game/ambient/RotateAnimation.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace hexpress {

void RotateAnimation::RotateInShop() {
  transform().SetLocalEulerAngles({0, _amplRotY * std::cos(_speedRotY * index), 0});
}

void RotateAnimation::Update() {
  index += hx::Time::DeltaTime();
  RotateInShop();
}

}  // namespace hexpress
