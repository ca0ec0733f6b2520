// VehicleAnimation: the base of the rolling gear under a unit (a bike, roller skates, a
// skateboard). Each piece keeps its own clock and its rest position; while it is set
// moving, the derived class writes its local pose from the clock every frame. The unit's
// body animation sets the gear moving while the unit walks and stops it when it stands,
// which puts the gear back to rest.
//
// Gear listed by a body animation is driven by it: the gear's clock is then the driver's
// clock plus a fixed offset, the gear's own Update is paused, and the driver poses it only
// while it rolls in view. A crowd's gear thus costs nothing per frame of its own. Released
// (the driver switched off or gone, the gear unlisted or switched off) the gear runs on its
// own clock again, in step with where the driven one was.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace hexpress {

class VehicleAnimation;

// What a gear asks of the component that drives it: its clock as it stands now, and the
// frame it last moved in; and to be let go of when it is switched off or deleted first.
// Driver and gear point at each other while the driving lasts, and whichever goes first
// unlinks the other, so neither is ever left with a dangling pointer.
class GearDriver {
 public:
  virtual float GearClock() const = 0;
  virtual uint64_t GearClockFrame() const = 0;
  virtual void DropGear(VehicleAnimation& gear) = 0;

 protected:
  ~GearDriver() = default;
};

class VehicleAnimation : public hx::Component {
  HX_TYPE(VehicleAnimation, hx::Component)

 public:
  static void Describe(auto& t) {
    t.Field("_startPos", &VehicleAnimation::_startPos);
    t.Field("_index", &VehicleAnimation::_index);
  }

  bool PlayVehicleAnimation() const { return _playVehicleAnimation; }
  // A change to false also puts the gear back to rest.
  void SetPlayVehicleAnimation(bool value);
  // Angles to zero first, then the rest position.
  void ResetNode();
  // Out of view the clock runs on but no pose is written; back in view it is posed at once.
  void SetOutOfView(bool value);

  hx::Vec3 GetStartPos() const { return _startPos; }
  // The gear's clock, driven or not.
  float GetIndex() const;

  // Driving, for the driver (`driver` is a GearDriver): TakeOver at the driver's frame, after
  // its clock moved; Pose each frame the gear is seen; Release when the driving ends.
  bool CanBeDriven() const { return started() && isActiveAndEnabled() && !_driver; }
  bool Driven() const { return _driver != nullptr; }
  void TakeOver(GearDriver& driver, float driverClock);
  void Pose(float driverClock) {
    if (_playVehicleAnimation) Animate(driverClock + _clockOffset);
  }
  void Release(float driverClock, uint64_t driverClockFrame, bool outOfView);
  // Asks the memory for the lines a Pose reads of the gear (its first few, which hold what
  // every kind of gear moves by), for the driver's look-ahead. Reads nothing.
  void Prefetch() const {
    const char* at = reinterpret_cast<const char*>(this);
    for (size_t line = 0; line < sizeof(VehicleAnimation) + 64; line += 64) __builtin_prefetch(at + line);
  }
  // The driver is deleted without callbacks: nothing to hand back.
  void ForgetDriver() { _driver = nullptr; }

  ~VehicleAnimation() override;

  void Start() override;
  void Update() override;
  void OnDisable() override;

 protected:
  // One frame of motion at the gear's clock `i`; called only while the gear moves.
  virtual void Animate(float i) = 0;

  hx::Vec3 _startPos{0};
  float _index = 0;
  bool _playVehicleAnimation = false;
  bool _outOfView = false;
  float _clockOffset = 0;    // driven: the gear's clock less the driver's
  uint64_t _clockFrame = 0;  // the frame _index last moved in
  GearDriver* _driver = nullptr;
};

}  // namespace hexpress
