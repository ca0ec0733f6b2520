// VehicleAnimation: the gear's clock, rest position and on/off switch.
#include "game/equipment/VehicleAnimation.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace hexpress {

void VehicleAnimation::SetPlayVehicleAnimation(bool value) {
  if (value == _playVehicleAnimation) return;
  _playVehicleAnimation = value;
  if (!value) ResetNode();
}

void VehicleAnimation::ResetNode() {
  transform().SetLocalEulerAngles(hx::Vec3(0));
  transform().SetLocalPosition(_startPos);
}

void VehicleAnimation::SetOutOfView(bool value) {
  if (value == _outOfView) return;
  _outOfView = value;
  if (!value && _playVehicleAnimation) Animate(_index);
}

void VehicleAnimation::Start() { _startPos = transform().localPosition(); }

void VehicleAnimation::Update() {
  _index += hx::Time::DeltaTime();
  if (!_playVehicleAnimation || _outOfView) return;
  Animate(_index);
}

}  // namespace hexpress
