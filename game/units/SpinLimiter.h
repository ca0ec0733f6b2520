// SpinLimiter: caps how fast a body spins. A currency piece is pushed off-centre from the
// game controller's object, which may stand many units away; the lever arm would otherwise
// set a small coin whirling at thousands of turns a second. A mature physics engine caps
// angular speed by default (7 radians per second); ours does not, so pieces carry this.
#pragma once

#include "engine/core/Component.h"

namespace hexpress {

class SpinLimiter : public hx::Component {
  HX_TYPE(SpinLimiter, hx::Component)

 public:
  float maxAngularSpeed = 7;  // radians per second

  void FixedUpdate() override;

  static void Describe(auto& t) { t.Field("maxAngularSpeed", &SpinLimiter::maxAngularSpeed); }
};

}  // namespace hexpress
