// CameraController: first placement and the follow step.
#include "game/units/CameraController.h"

namespace hexpress {

void CameraController::Start() {
  _transform = &transform();
  _clampedPosition = transform().position();
  const hx::Vec3 courier = player ? player->transform().position() : hx::Vec3(0);
  // With the camera authored at (0, 10, -8) and the courier at (5, 0, 0), it starts at (5, 10, -8)
  // and difference becomes (0, -10, 8).
  startPos = transform().position() + courier;
  transform().SetPosition(startPos);
  difference = courier - transform().position();
}

void CameraController::Follow() {
  hx::Transform* self = _transform.Get();
  if (!self || !player) return;
  const float f = hx::math::Clamp01(lerpFactor);
  const hx::Vec3 target = player->transform().position() - difference;
  hx::Vec3 position = hx::math::Lerp(self->position(), target, f);
  _clampedPosition = hx::math::ClampLength(position, Radius);
  // The limit is eased in too: at f 0.1 and Radius 50, a position 60 from the origin moves to 59
  // this step.
  position = hx::math::Lerp(position, _clampedPosition, f);
  self->SetPosition(position);
}

}  // namespace hexpress
