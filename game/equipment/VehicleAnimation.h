// VehicleAnimation: the base of the rolling gear under a unit (a bike, roller skates, a
// skateboard). Each piece keeps its own clock and its rest position; while it is set
// moving, the derived class writes its local pose from the clock every frame. The unit's
// body animation sets the gear moving while the unit walks and stops it when it stands,
// which puts the gear back to rest.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace hexpress {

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
  float GetIndex() const { return _index; }

  void Start() override;
  void Update() override;

 protected:
  // One frame of motion at the gear's clock `i`; called only while the gear moves.
  virtual void Animate(float i) = 0;

  hx::Vec3 _startPos{0};
  float _index = 0;
  bool _playVehicleAnimation = false;
  bool _outOfView = false;
};

}  // namespace hexpress
