// Rigidbody: puts its object (and the colliders at and below it) under physics. A dynamic
// body falls, bounces and is pushed; a kinematic one only follows the positions game code
// writes and pushes dynamic bodies out of its way. Game code may write the transform of
// either kind at any time: the next physics step starts from there.
//
// Drag slows a body as dv/dt = -drag * v. An infinite drag (or angular drag) holds the body
// still against every force, contact and impulse, while position writes still move it.
// Forces, impulses and velocity changes asked for between steps take effect at the next one.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace hx {

class PhysicsWorld;
namespace physics {
struct BodyProxy;
class BulletSpace;
}  // namespace physics

// Flags for Rigidbody::constraints: world axes along which the body does not move or turn.
struct RigidbodyConstraints {
  static constexpr int32_t None = 0;
  static constexpr int32_t FreezePositionX = 1 << 1;
  static constexpr int32_t FreezePositionY = 1 << 2;
  static constexpr int32_t FreezePositionZ = 1 << 3;
  static constexpr int32_t FreezeRotationX = 1 << 4;
  static constexpr int32_t FreezeRotationY = 1 << 5;
  static constexpr int32_t FreezeRotationZ = 1 << 6;
  static constexpr int32_t FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
  static constexpr int32_t FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
  static constexpr int32_t FreezeAll = FreezePosition | FreezeRotation;
};

enum class ForceMode : int32_t {
  Force,           // newtons, over the step
  Acceleration,    // metres per second squared, over the step, whatever the mass
  Impulse,         // newton-seconds, at once
  VelocityChange,  // metres per second, at once, whatever the mass
};

class Rigidbody : public Component {
  HX_TYPE(Rigidbody, Component)

 public:
  // The settings. Written through the setters, so that the world's step looks at a body's
  // settings only after they changed (scene data sets them before the body joins a world).
  float mass() const { return mass_; }
  float drag() const { return drag_; }
  float angularDrag() const { return angularDrag_; }
  bool useGravity() const { return useGravity_; }
  bool isKinematic() const { return isKinematic_; }
  int32_t constraints() const { return constraints_; }
  void SetMass(float v) { Change(mass_, v); }
  void SetDrag(float v) { Change(drag_, v); }
  void SetAngularDrag(float v) { Change(angularDrag_, v); }
  void SetUseGravity(bool v) { Change(useGravity_, v); }
  void SetIsKinematic(bool v) { Change(isKinematic_, v); }
  void SetConstraints(int32_t v) { Change(constraints_, v); }

  static void Describe(auto& t) {
    t.Field("mass", &Rigidbody::mass_);
    t.Field("drag", &Rigidbody::drag_);
    t.Field("angularDrag", &Rigidbody::angularDrag_);
    t.Field("useGravity", &Rigidbody::useGravity_);
    t.Field("isKinematic", &Rigidbody::isKinematic_);
    t.Field("constraints", &Rigidbody::constraints_);
  }

  ~Rigidbody() override;

  // World velocities as of the last step (angular in radians per second).
  Vec3 velocity() const { return velocity_; }
  Vec3 angularVelocity() const { return angularVelocity_; }
  void SetVelocity(Vec3 v);
  void SetAngularVelocity(Vec3 w);

  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  // A push at a world point: away from the centre of mass it also turns the body.
  void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
  void AddImpulseAtPoint(Vec3 impulse, Vec3 worldPoint) { AddForceAtPosition(impulse, worldPoint, ForceMode::Impulse); }

  // A body at rest for a while sleeps until something touches, pushes or moves it.
  bool IsSleeping() const { return sleeping_; }
  void WakeUp() {
    wakeRequested_ = true;
    Request();
  }
  // The centre of mass in world space (the volume centre of the body's solid colliders).
  Vec3 worldCenterOfMass() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class physics::BulletSpace;

  // Requests gathered since the last step; the world applies and clears them.
  struct Pending {
    Vec3 force{0}, torque{0}, impulse{0}, angularImpulse{0};
    bool velocity = false, angularVelocity = false;
  };
  // Force-like requests in mass-independent modes are scaled by the mass when applied.
  float EffectiveMass() const;
  // Both tell the body's proxy, which the step reads instead of the body itself.
  template <class T>
  void Change(T& field, T value) {
    if (field == value) return;
    field = value;
    MarkSettingsChanged();
  }
  void MarkSettingsChanged();
  void Request();

  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  int32_t constraints_ = RigidbodyConstraints::None;

  // Any request (pending_ or wakeRequested_) since the last step; the proxy is told as well.
  bool requested_ = false;
  PhysicsWorld* world_ = nullptr;
  physics::BodyProxy* proxy_ = nullptr;
  Pending pending_;
  Vec3 velocity_{0};
  Vec3 angularVelocity_{0};
  Vec3 centerOfMass_{0};  // in the object's unscaled frame
  bool sleeping_ = false;
  bool wakeRequested_ = false;
};

}  // namespace hx
