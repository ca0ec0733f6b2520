// Joystick: the floating on-screen stick. It sits on a user-interface element covering the
// area where a drag steers; the base appears where the first finger starts to move, the
// knob follows the finger within a radius, and the knob's offset becomes the direction.
// On a desktop the arrow keys and WASD drive the same outputs, as a full push of the stick.
// The area covers the city, so a tap that never becomes a drag goes on to what is under it.
// A finger that comes up or is cancelled always lets the stick go, even where its release
// never reaches the stick (it ended while the stick was switched off, or over a popup that
// took it): each frame the stick checks that the finger holding it is still down.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/InputTypes.h"
#include "engine/ui/PointerHandler.h"

namespace hexpress {

class Joystick : public hx::Component, public hx::PointerHandler {
  HX_TYPE(Joystick, hx::Component)

 public:
  hx::Ref<hx::GameObject> circle;  // the base; shown while held
  hx::Ref<hx::GameObject> dot;     // the knob, a child of the base
  hx::Touch oneTouch;              // the last reading of touch 0
  hx::Vec2 touchPosition{0, 0};    // screen pixels
  hx::Vec2 moveDirection{0, 0};    // knob offset from the base, scaled by speedKoef
  float maxRadius = 100;           // how far the knob goes, in the base's local units
  bool IsTouched = false;
  float Horizontal = 0;
  float Vertical = 0;
  float speedKoef = 0.02f;

  // Places the knob at the finger, held within the radius, and reads the direction.
  void Move();

  void OnPointerPressed(const hx::PointerEventData& e) override { OnPointerMoved(e); }
  void OnPointerDragged(const hx::PointerEventData& e) override { OnPointerMoved(e); }
  void OnPointerReleased(const hx::PointerEventData& e) override;
  bool LetsTapsThrough() const override { return true; }

  void Start() override;
  void Update() override;
  void OnDisable() override;

  static void Describe(auto& t) {
    t.Field("circle", &Joystick::circle);
    t.Field("dot", &Joystick::dot);
    t.Field("maxRadius", &Joystick::maxRadius, {1, 4000});
    t.Field("speedKoef", &Joystick::speedKoef);
  }

 private:
  void OnPointerMoved(const hx::PointerEventData& e);
  // The keys' direction, (0, 0) when none is held.
  static hx::Vec2 KeyDirection();
  // Lets go: no push, the base hidden.
  void Let();

  bool _keysHeld = false;    // the outputs come from the keys, not a finger
  bool _fingerHeld = false;  // the outputs come from finger 0, which was down at the last reading
};

}  // namespace hexpress
