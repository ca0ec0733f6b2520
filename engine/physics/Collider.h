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
  // The settings. Written through the setters, so that the world's step looks at a collider's
  // settings only after they changed (scene data sets them before the collider joins a world).
  bool isTrigger() const { return isTrigger_; }
  // Surface response. Two touching colliders combine each value as the geometric mean of
  // their own, so two equal values give that value.
  float friction() const { return friction_; }
  float bounciness() const { return bounciness_; }
  // Collision layer, 0 to 15; which layers meet is set on the PhysicsWorld.
  int32_t layer() const { return layer_; }
  void SetIsTrigger(bool v) { Change(isTrigger_, v); }
  void SetFriction(float v) { Change(friction_, v); }
  void SetBounciness(float v) { Change(bounciness_, v); }
  void SetLayer(int32_t v) { Change(layer_, v); }

  static void Describe(auto& t) {
    t.Field("isTrigger", &Collider::isTrigger_);
    t.Field("friction", &Collider::friction_);
    t.Field("bounciness", &Collider::bounciness_);
    t.Field("layer", &Collider::layer_, {0, 15});
  }

  ~Collider() override;

  // The enabled Rigidbody at or above this object that this collider moves with, or null.
  Rigidbody* attachedRigidbody() const;

  // The box this collider stands for, in its object's space (the object's scale applies).
  virtual Vec3 shapeCenter() const = 0;
  virtual Vec3 shapeSize() const = 0;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Tells the collider's proxy, which the step reads instead of the collider itself.
  template <class T>
  void Change(T& field, T value) {
    if (field == value) return;
    field = value;
    MarkSettingsChanged();
  }

 private:
  friend class PhysicsWorld;
  void MarkSettingsChanged();

  bool isTrigger_ = false;
  float friction_ = 0.6f;
  float bounciness_ = 0.2f;
  int32_t layer_ = 0;
  PhysicsWorld* world_ = nullptr;
  physics::ColliderProxy* proxy_ = nullptr;
};

}  // namespace hx
