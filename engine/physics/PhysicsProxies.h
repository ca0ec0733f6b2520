// The world's record of each registered collider and body: the values its Bullet objects
// were last built from (so a step can tell what game code changed) and those objects.
// Internal to engine/physics; Bullet types are only named, never included, here.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/physics/CollisionFilter.h"

class btBoxShape;
class btCollisionObject;
class btCollisionShape;
class btRigidBody;

namespace hx {
class Collider;
class Rigidbody;
class Transform;
}  // namespace hx

namespace hx::physics {

struct BodyProxy;

// Both kinds of proxy are walked whole every step, thousands of them with a crowd: what
// every step reads comes first. (Aligning each to a cache line of its own was measured
// too: the crowd's frame took half as long again.)
struct ColliderProxy {
  Collider* collider = nullptr;  // valid while registered: removal always comes first
  btCollisionObject* object = nullptr;
  BodyProxy* owner = nullptr;
  bool bound = false;  // built into Bullet for the values below

  // Values at the last build or placement.
  bool isTrigger = false;
  int32_t layer = 0;
  Transform* parent = nullptr;
  Transform* root = nullptr;
  Vec3 center{0}, size{1}, scale{1};
  float friction = 0, bounciness = 0;
  Vec3 objectPosition{0};
  Quat objectRotation{1, 0, 0, 0};

  // Triggers and static solids have an object of their own; a body's solids are shapes of
  // the body's object instead.
  ProxyKind kind = ProxyKind::StaticSolid;
  btBoxShape* box = nullptr;

  Handle handle;
  uint32_t serial = 0;     // order of registration; orders trigger callbacks
  size_t index = 0;        // slot in the world's list
  uint32_t pairCount = 0;  // touching trigger pairs it is part of

  // Pose relative to the owner body's unscaled frame (solid colliders of a body).
  Vec3 localPosition{0};
  Quat localRotation{1, 0, 0, 0};

  bool ownObject() const { return isTrigger || owner == nullptr; }
};

struct BodyProxy {
  Rigidbody* body = nullptr;
  btRigidBody* rigid = nullptr;
  size_t index = 0;
  uint32_t serial = 0;
  bool shapeDirty = true;
  bool inWorld = false;
  bool requested = false;        // the body asked for something since its requests were applied
  bool settingsChanged = false;  // a setting was written since they were last read

  // Settings at the last build.
  bool useGravity = true, isKinematic = false;
  float mass = 0, drag = 0, angularDrag = 0;
  int32_t constraints = 0;
  bool massWarned = false;

  // The object's world pose as last read or written.
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
  Vec3 centerOfMass{0};

  btCollisionShape* shape = nullptr;        // owned: the compound or the single box
  std::vector<ColliderProxy*> colliders;    // every collider it owns
  std::vector<ColliderProxy*> solids;       // the solid ones, shapes of the Bullet body
  std::vector<ColliderProxy*> builtSolids;  // child shape index -> collider, as built (null: gone)
  std::vector<btCollisionShape*> childShapes;

  BodyMode mode() const { return isKinematic ? BodyMode::Kinematic : BodyMode::Dynamic; }
};

}  // namespace hx::physics
