// DoAnimations: squash, spring-back and drop tweens.
#include "game/city/DoAnimations.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace hexpress {

void DoAnimations::Awake() {
  // Neither value is listed in Describe, unlike the scales and the squash timings.
  _posYOnStart = 15;
  _speedTransform = 0.2f;
}

void DoAnimations::KillTweens() { hx::Tweens::Get().Kill(transform()); }

void DoAnimations::DoScaleInAnimation() {
  KillTweens();
  // Starting from the full scale makes the squash look the same even when it interrupts a
  // spring-back halfway.
  transform().SetLocalScale(_scaleStart);
  hx::Tweens::Get().ScaleTo(transform(), _scaleEnd, _speedScaleIn).SetEase(hx::Ease::OutQuad).OnComplete([this] {
    ON_SCALE_IN_ANIMATION_FINISHED.Raise();
  });
}

void DoAnimations::DoScaleOutAnimation() {
  KillTweens();
  transform().SetLocalScale(_scaleEnd);
  hx::Tweens::Get()
      .ScaleTo(transform(), _scaleStart, _speedScaleIn * _speedScaleOut)
      .SetEase(hx::Ease::OutBack)
      .OnComplete([this] { ON_SCALE_OUT_ANIMATION_FINISHED.Raise(); });
}

hx::Vec3 DoAnimations::GetStartPos() const { return transform().position(); }

void DoAnimations::SetStartPosition() {
  const hx::Vec3 p = transform().position();
  transform().SetPosition({p.x, _posYOnStart, p.z});
}

void DoAnimations::TransformAnimation() {
  // The lift must come first: the tween starts from the raised position and ends at y 0, whatever
  // height the object had before.
  SetStartPosition();
  const hx::Vec3 p = transform().position();
  hx::Tweens::Get().MoveTo(transform(), {p.x, 0, p.z}, _speedTransform).SetEase(hx::Ease::InSine);
}

}  // namespace hexpress
