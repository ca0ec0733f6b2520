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

VehicleAnimation::~VehicleAnimation() {
  if (_driver) _driver->DropGear(*this);
}

float VehicleAnimation::GetIndex() const { return _driver ? _driver->GearClock() + _clockOffset : _index; }

// Called in the driver's Update, after its clock moved: this gear's own Update, which would
// have run this frame, may not have yet.
void VehicleAnimation::TakeOver(GearDriver& driver, float driverClock) {
  const float own = _index + (_clockFrame == hx::Time::FrameCount() ? 0 : hx::Time::DeltaTime());
  _clockOffset = own - driverClock;
  _driver = &driver;
  _outOfView = false;
  SetUpdatePaused(true);
}

// By the driver, which forgets the gear itself.
void VehicleAnimation::Release(float driverClock, uint64_t driverClockFrame, bool outOfView) {
  if (!_driver) return;
  _index = driverClock + _clockOffset;
  _clockFrame = driverClockFrame;
  _driver = nullptr;
  _outOfView = outOfView;
  SetUpdatePaused(false);
}

// A gear switched off stops its clock where the driven one stood.
void VehicleAnimation::OnDisable() {
  GearDriver* driver = _driver;
  if (!driver) return;
  Release(driver->GearClock(), driver->GearClockFrame(), _outOfView);
  driver->DropGear(*this);
}

}  // namespace hexpress
