// ButtonAnimation: press, release and pulse tweens of the element's local scale.
#include "game/ui/ButtonAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace hexpress {

void ButtonAnimation::Awake() { _rectTransform = GetComponent<hx::RectTransform>(); }

void ButtonAnimation::OnEnable() { PlayPulsAnimation(); }

bool ButtonAnimation::_isButtonIntaractable() {
  if (!_buttonCached) _buttonCached = GetComponent<hx::Button>();
  if (!_buttonCached) return !_depensOnInteactability;
  return _buttonCached->interactable;
}

void ButtonAnimation::OnPointerPressed(const hx::PointerEventData&) {
  if (!_isButtonIntaractable() || !_rectTransform) return;
  hx::Transform& t = _rectTransform->transform();
  hx::Tweens::Get().Kill(t);
  hx::Tweens::Get().ScaleTo(t, hx::Vec3(1) * _toScaleIn, _animationDurationIn).SetEase(hx::Ease::InOutQuad);
}

void ButtonAnimation::OnPointerReleased(const hx::PointerEventData&) {
  if (!_isButtonIntaractable() || !_rectTransform) return;
  hx::Transform& t = _rectTransform->transform();
  hx::Tweens::Get().Kill(t);
  hx::Tweens::Get().ScaleTo(t, hx::Vec3(1), _animationDurationOut).SetEase(hx::Ease::OutBack, _amplitude);
}

void ButtonAnimation::PlayPulsAnimation() {
  if (!_rectTransform) return;
  hx::Transform& t = _rectTransform->transform();
  hx::Tweens::Get().Kill(t);
  t.SetLocalScale(hx::Vec3(1));
  // The pulse's second half belongs to this component; if it is gone by then, so is the
  // second half (the object may live on without it).
  hx::Ref<ButtonAnimation> self(this);
  hx::Tweens::Get()
      .ScaleTo(t, hx::Vec3(1) * _toScaleOut, _pulsDuration)
      .SetEase(hx::Ease::InOutQuad)
      .OnComplete([self] {
        if (self) self->PlayPulsAnimationOut();
      });
}

void ButtonAnimation::PlayPulsAnimationOut() {
  if (!_rectTransform) return;
  hx::Transform& t = _rectTransform->transform();
  hx::Tweens::Get().Kill(t);
  hx::Tweens::Get().ScaleTo(t, hx::Vec3(1), _pulsDuration).SetEase(hx::Ease::OutBack, _amplitude);
}

}  // namespace hexpress
