// Joystick: pointer handling, the knob and the keyboard stand-in.
#include "game/units/Joystick.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace hexpress {

void Joystick::Start() {
  if (circle) circle->SetActive(false);
}

void Joystick::OnPointerMoved(const hx::PointerEventData& e) {
  // Only the first finger steers, and only once it moves: a tap shows nothing.
  if (e.pointerId != 0 || (e.delta.x == 0 && e.delta.y == 0)) return;
  oneTouch = hx::Input::GetTouch(0);
  touchPosition = oneTouch.position;
  _keysHeld = false;
  _fingerHeld = true;
  if (!IsTouched) {
    IsTouched = true;
    const hx::Vec3 at{touchPosition.x, touchPosition.y, 0};
    if (circle) {
      circle->SetActive(true);
      circle->transform().SetPosition(at);
    }
    if (dot) {
      dot->SetActive(true);
      dot->transform().SetPosition(at);
    }
  }
  Move();
}

void Joystick::Move() {
  if (!dot || !circle) return;
  hx::Transform& knob = dot->transform();
  knob.SetPosition({touchPosition.x, touchPosition.y, 0});
  const hx::Vec2 local = hx::math::ClampLength(hx::Vec2(knob.localPosition()), maxRadius);
  knob.SetLocalPosition({local.x, local.y, 0});
  const hx::Vec3 offset = knob.position() - circle->transform().position();
  moveDirection = hx::Vec2(offset.x, offset.y) * speedKoef;
  Horizontal = moveDirection.x;
  Vertical = moveDirection.y;
}

void Joystick::OnPointerReleased(const hx::PointerEventData& e) {
  if (e.pointerId != 0) return;
  Let();
}

void Joystick::Let() {
  IsTouched = false;
  _fingerHeld = false;
  if (circle) circle->SetActive(false);
}

// A stick switched off holds no finger; it takes one again from the next drag.
void Joystick::OnDisable() {
  if (_fingerHeld) Let();
}

hx::Vec2 Joystick::KeyDirection() {
  using hx::Input;
  using hx::KeyCode;
  hx::Vec2 d{0, 0};
  if (Input::GetKey(KeyCode::LeftArrow) || Input::GetKey(KeyCode::A)) d.x -= 1;
  if (Input::GetKey(KeyCode::RightArrow) || Input::GetKey(KeyCode::D)) d.x += 1;
  if (Input::GetKey(KeyCode::DownArrow) || Input::GetKey(KeyCode::S)) d.y -= 1;
  if (Input::GetKey(KeyCode::UpArrow) || Input::GetKey(KeyCode::W)) d.y += 1;
  return d;
}

// Keys stand in for a full push of the stick, so the walk reads them as it reads a finger.
// A finger on the stick wins over the keys.
void Joystick::Update() {
  // Finger 0 up or cancelled, whether or not its release came here.
  if (_fingerHeld && !hx::Input::GetMouseButton(0)) Let();
  if (IsTouched && !_keysHeld) return;
  const hx::Vec2 keys = KeyDirection();
  if (keys.x == 0 && keys.y == 0) {
    if (_keysHeld) IsTouched = false;
    _keysHeld = false;
    return;
  }
  _keysHeld = true;
  IsTouched = true;
  moveDirection = hx::math::Normalize(keys) * (maxRadius * speedKoef);
  Horizontal = moveDirection.x;
  Vertical = moveDirection.y;
}

}  // namespace hexpress
