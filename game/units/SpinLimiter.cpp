// SpinLimiter: the cap, applied before each physics step.
#include "game/units/SpinLimiter.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace hexpress {

void SpinLimiter::FixedUpdate() {
  auto* body = GetComponent<hx::Rigidbody>();
  if (!body) return;
  const hx::Vec3 w = body->angularVelocity();
  if (hx::math::Dot(w, w) > maxAngularSpeed * maxAngularSpeed)
    body->SetAngularVelocity(hx::math::ClampLength(w, maxAngularSpeed));
}

}  // namespace hexpress
