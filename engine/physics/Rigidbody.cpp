// Rigidbody requests. Everything game code asks for is kept here until the world's next
// step applies it, so a body may be pushed before the world has built it.
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsProxies.h"
#include "engine/physics/PhysicsWorld.h"

namespace hx {

Rigidbody::~Rigidbody() {
  if (world_) world_->Remove(*this);
}

void Rigidbody::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Get()) world->Add(*this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->Remove(*this);
}

void Rigidbody::MarkSettingsChanged() {
  if (!proxy_) return;
  proxy_->settingsChanged = true;
  proxy_->Mark();
}

void Rigidbody::Request() {
  requested_ = true;
  if (!proxy_) return;
  proxy_->requested = true;
  proxy_->Mark();
}

void Rigidbody::SetVelocity(Vec3 v) {
  velocity_ = v;
  pending_.velocity = true;
  Request();
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
  angularVelocity_ = w;
  pending_.angularVelocity = true;
  Request();
}

float Rigidbody::EffectiveMass() const { return mass_ > 0 ? mass_ : 1; }

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  Request();
  switch (mode) {
    case ForceMode::Force:
      pending_.force += force;
      break;
    case ForceMode::Acceleration:
      pending_.force += force * EffectiveMass();
      break;
    case ForceMode::Impulse:
      pending_.impulse += force;
      break;
    case ForceMode::VelocityChange:
      pending_.impulse += force * EffectiveMass();
      break;
  }
}

// The mass-independent modes scale by the mass alone, as for a body of unit size.
void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  Request();
  switch (mode) {
    case ForceMode::Force:
      pending_.torque += torque;
      break;
    case ForceMode::Acceleration:
      pending_.torque += torque * EffectiveMass();
      break;
    case ForceMode::Impulse:
      pending_.angularImpulse += torque;
      break;
    case ForceMode::VelocityChange:
      pending_.angularImpulse += torque * EffectiveMass();
      break;
  }
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
  AddForce(force, mode);
  AddTorque(glm::cross(worldPoint - worldCenterOfMass(), force), mode);
}

Vec3 Rigidbody::worldCenterOfMass() const {
  const Transform& t = transform();
  return t.position() + math::Rotate(t.rotation(), centerOfMass_);
}

}  // namespace hx
