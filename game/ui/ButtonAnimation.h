// ButtonAnimation: the tactile feedback of buttons and HUD counters. The element shrinks
// while pressed, springs back when released, and pulses once whenever it becomes active or
// the game draws attention to it. Scales are absolute (a press always heads for 0.9, a
// release or pulse always ends at 1), so interrupted animations never drift.
//
// The UI hands a pointer to one handler per object. Beside a button, this component follows
// the button's own pressed and released events, and passes on any pointer event it receives
// itself to the button, so the button clicks and the element animates whichever of the two
// comes first on the object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "game/core/PulseAnimation.h"

namespace hexpress {

class ButtonAnimation : public hx::Component, public hx::PointerHandler, public PulseAnimation {
  HX_TYPE(ButtonAnimation, hx::Component)

 public:
  // Whether a press and release animate: a button on this object decides by its own
  // interactable flag; with none, the answer is "not _depensOnInteactability".
  bool _isButtonIntaractable();

  // Up to _toScaleOut and back to 1 with a spring; plays whatever the interactability.
  void PlayPulsAnimation() override;
  void PlayPulsAnimationOut();

  void Awake() override;
  void OnEnable() override;
  void OnPointerPressed(const hx::PointerEventData& e) override;
  void OnPointerReleased(const hx::PointerEventData& e) override;
  void OnPointerClicked(const hx::PointerEventData& e) override;
  bool HandsOverDrags() const override { return _buttonCached.Get() != nullptr; }

  static void Describe(auto& t) {
    t.Field("_depensOnInteactability", &ButtonAnimation::_depensOnInteactability);
    t.Field("_animationDurationIn", &ButtonAnimation::_animationDurationIn);
    t.Field("_animationDurationOut", &ButtonAnimation::_animationDurationOut);
    t.Field("_pulsDuration", &ButtonAnimation::_pulsDuration);
    t.Field("_toScaleIn", &ButtonAnimation::_toScaleIn);
    t.Field("_toScaleOut", &ButtonAnimation::_toScaleOut);
    t.Field("_amplitude", &ButtonAnimation::_amplitude);
  }

 private:
  // The button on this object, looked up while none is cached; following its events.
  hx::Button* FindButton();
  void OnButtonPressed();
  void OnButtonReleased();

  bool _depensOnInteactability = true;
  hx::Ref<hx::Button> _buttonCached;
  float _animationDurationIn = 0.05f;   // seconds of the press shrink
  float _animationDurationOut = 0.15f;  // seconds of the release spring
  float _pulsDuration = 0.1f;           // seconds of each half of a pulse
  float _toScaleIn = 0.9f;
  float _toScaleOut = 1.2f;
  float _amplitude = 1;  // overshoot of the spring on release and at the end of a pulse
  hx::Ref<hx::RectTransform> _rectTransform;
  hx::Ref<hx::Button> _followedButton;  // whose pressed and released events this listens to
  hx::ListenId _pressedListen = 0;
  hx::ListenId _releasedListen = 0;
};

// Registers ButtonAnimation for scene data.
void RegisterButtonAnimationTypes();

}  // namespace hexpress
