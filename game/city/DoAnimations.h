// DoAnimations: the squash and spring-back of a skin (a building's look, the courier). The
// squash flattens the object to _scaleEnd quickly; the spring-back pops it from there to
// its resting scale with an overshoot. Either one cuts short whatever the other was doing,
// without its completion, so only the last animation started ever reports its end.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "game/units/UnitPartners.h"

namespace hexpress {

class DoAnimations : public hx::Component, public ScaleOutAnimation {
  HX_TYPE(DoAnimations, hx::Component)

 public:
  hx::Event<> ON_SCALE_IN_ANIMATION_FINISHED;   // a squash completed
  hx::Event<> ON_SCALE_OUT_ANIMATION_FINISHED;  // a spring-back completed

  // The squash: from the resting scale to _scaleEnd over _speedScaleIn seconds.
  void DoScaleInAnimation();
  // The spring-back: from _scaleEnd to the resting scale over _speedScaleIn * _speedScaleOut.
  void DoScaleOutAnimation() override;
  // The drop: from _posYOnStart high down to the ground over _speedTransform seconds.
  void TransformAnimation();
  hx::Vec3 GetStartPos() const;
  // The drop's first step: the object lifted to _posYOnStart.
  void SetStartPosition();

  void Awake() override;

  static void Describe(auto& t) {
    t.Field("_scaleStart", &DoAnimations::_scaleStart);
    t.Field("_scaleEnd", &DoAnimations::_scaleEnd);
    t.Field("_speedScaleIn", &DoAnimations::_speedScaleIn);
    t.Field("_speedScaleOut", &DoAnimations::_speedScaleOut);
  }

 private:
  void KillTweens();

  float _posYOnStart = 15;
  hx::Vec3 _scaleStart{1, 1, 1};
  hx::Vec3 _scaleEnd{1, 0.4f, 1};
  float _speedTransform = 0.2f;
  float _speedScaleIn = 0.1f;
  float _speedScaleOut = 3;
};

}  // namespace hexpress
