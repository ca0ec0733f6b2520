// VehicleAnimation: the gear's clock, rest position and on/off switch, and the hand-over of
// the clock to and from a driver.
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

// A clock handed back during a frame the driver's clock already moved in does not move
// twice.
void VehicleAnimation::Update() {
  const uint64_t frame = hx::Time::FrameCount();
  if (_clockFrame != frame) _index += hx::Time::DeltaTime();
  _clockFrame = frame;
  if (!_playVehicleAnimation || _outOfView) return;
  Animate(_index);
}

float VehicleAnimation::GetIndex() const {
  const auto* driver = _driven ? dynamic_cast<const GearDriver*>(_driver.Get()) : nullptr;
  return driver ? driver->GearClock() + _clockOffset : _index;
}

// Called in the driver's Update, after its clock moved: this gear's own Update, which would
// have run this frame, may not have yet.
void VehicleAnimation::TakeOver(hx::Component& driver, float driverClock) {
  const float own = _index + (_clockFrame == hx::Time::FrameCount() ? 0 : hx::Time::DeltaTime());
  _clockOffset = own - driverClock;
  _driver = &driver;
  _driven = true;
  _outOfView = false;
  SetUpdatePaused(true);
}

void VehicleAnimation::Release(float driverClock, uint64_t driverClockFrame, bool outOfView) {
  if (!_driven) return;
  _index = driverClock + _clockOffset;
  _clockFrame = driverClockFrame;
  _driven = false;
  _driver = nullptr;
  _outOfView = outOfView;
  SetUpdatePaused(false);
}

// A gear switched off stops its clock where the driven one stood.
void VehicleAnimation::OnDisable() {
  if (!_driven) return;
  if (const auto* driver = dynamic_cast<const GearDriver*>(_driver.Get()))
    Release(driver->GearClock(), driver->GearClockFrame(), _outOfView);
  else Release(_index, _clockFrame, _outOfView);
}

}  // namespace hexpress
