// A collider joins the running engine's physics world while it is enabled and active.
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsProxies.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace hx {

Collider::~Collider() {
  if (world_) world_->Remove(*this, false);
}

Rigidbody* Collider::attachedRigidbody() const {
  for (Transform* t = &transform(); t; t = t->parent())
    if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

void Collider::MarkSettingsChanged() {
  if (proxy_) proxy_->Mark(physics::kSettingsChanged);
}

void Collider::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Get()) world->Add(*this);
}

void Collider::OnDisable() {
  if (world_) world_->Remove(*this);
}

}  // namespace hx
