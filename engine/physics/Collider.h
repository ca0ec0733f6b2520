// Collider: the shape of a scene object for physics. A collider belongs to the nearest
// Rigidbody at or above its object (several colliders under one body make one compound
// body); with no Rigidbody above it, it is static. A trigger collider never pushes anything:
// it reports enter and leave to the components of both objects involved instead.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace hx {

class PhysicsWorld;
class Rigidbody;
namespace physics {
struct ColliderProxy;
}

class Collider : public Component {
  HX_TYPE(Collider, Component)

 public:
  bool isTrigger = false;
  // Surface response. Two touching colliders combine each value as the geometric mean of
  // their own, so two equal values give that value.
  float friction = 0.6f;
  float bounciness = 0.2f;
  // Collision layer, 0 to 15; which layers meet is set on the PhysicsWorld.
  int32_t layer = 0;

  static void Describe(auto& t) {
    t.Field("isTrigger", &Collider::isTrigger);
    t.Field("friction", &Collider::friction);
    t.Field("bounciness", &Collider::bounciness);
    t.Field("layer", &Collider::layer, {0, 15});
  }

  ~Collider() override;

  // The enabled Rigidbody at or above this object that this collider moves with, or null.
  Rigidbody* attachedRigidbody() const;

  // The box this collider stands for, in its object's space (the object's scale applies).
  virtual Vec3 shapeCenter() const = 0;
  virtual Vec3 shapeSize() const = 0;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  physics::ColliderProxy* proxy_ = nullptr;
};

}  // namespace hx
