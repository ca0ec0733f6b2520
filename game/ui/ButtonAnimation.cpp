// ButtonAnimation: press, release and pulse tweens of the element's local scale, and the
// hand-off of pointer events to a button on the same object.
#include "game/ui/ButtonAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace hexpress {

void ButtonAnimation::Awake() {
  _rectTransform = GetComponent<hx::RectTransform>();
  FindButton();
}

void ButtonAnimation::OnEnable() { PlayPulsAnimation(); }

hx::Button* ButtonAnimation::FindButton() {
  if (!_buttonCached) _buttonCached = GetComponent<hx::Button>();
  hx::Button* b = _buttonCached.Get();
  if (b && _followedButton.Get() != b) {
    _followedButton = b;
    StopListening(_pressedListen);
    StopListening(_releasedListen);
    _pressedListen = Listen(b->onPressed, &ButtonAnimation::OnButtonPressed);
    _releasedListen = Listen(b->onReleased, &ButtonAnimation::OnButtonReleased);
  }
  return b;
}

bool ButtonAnimation::_isButtonIntaractable() {
  hx::Button* b = FindButton();
  if (!b) return !_depensOnInteactability;
  return b->interactable;
}

void ButtonAnimation::OnPointerPressed(const hx::PointerEventData& e) {
  // The button animates us through its pressed event, which it raises only when it can be
  // pressed.
  if (hx::Button* b = FindButton()) {
    b->OnPointerPressed(e);
    return;
  }
  OnButtonPressed();
}

void ButtonAnimation::OnPointerReleased(const hx::PointerEventData& e) {
  if (hx::Button* b = FindButton()) {
    b->OnPointerReleased(e);
    return;
  }
  OnButtonReleased();
}

void ButtonAnimation::OnPointerClicked(const hx::PointerEventData& e) {
  if (hx::Button* b = FindButton()) b->OnPointerClicked(e);
}

void ButtonAnimation::OnButtonPressed() {
  if (!_isButtonIntaractable() || !_rectTransform) return;
  hx::Transform& t = _rectTransform->transform();
  hx::Tweens::Get().Kill(t);
  hx::Tweens::Get().ScaleTo(t, hx::Vec3(1) * _toScaleIn, _animationDurationIn).SetEase(hx::Ease::InOutQuad);
}

void ButtonAnimation::OnButtonReleased() {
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

void RegisterButtonAnimationTypes() { hx::TypeRegistry::Register<ButtonAnimation>(); }

}  // namespace hexpress
