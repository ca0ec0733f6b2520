// The world's record of each registered collider and body: the values its Bullet objects
// were last built from (so a step can tell what game code changed) and those objects.
// Internal to engine/physics; Bullet types are only named, never included, here.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/physics/CollisionFilter.h"

class btBoxShape;
struct btBroadphaseProxy;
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

// What a step must look at again, in the world's list of marks beside its list of proxies:
// a moved pose (raised by the transform), changed settings (by the collider or body), or
// anything else that needs a fresh look (a rebuild, a body's request).
constexpr uint8_t kPoseMoved = 1;
constexpr uint8_t kSettingsChanged = 2;

// A step reads only the proxies whose marks are raised, with a crowd most of them, and of
// those what a move reads: the first two cache lines hold all of that, the rest what a
// rebuild or a settings change reads.
struct alignas(64) ColliderProxy {
  PoseWatch watch;  // on the collider's transform; its slot is the proxy's index
  btCollisionObject* object = nullptr;
  btBroadphaseProxy* broadphase = nullptr;  // the object's, while it has one of its own
  BodyProxy* owner = nullptr;
  bool bound = false;  // built into Bullet for the values below
  bool isTrigger = false;
  // Triggers and static solids have an object of their own; a body's solids are shapes of
  // the body's object instead.
  ProxyKind kind = ProxyKind::StaticSolid;
  // The object's box as Bullet holds it (inside its margin), so a move works out the new
  // bounds without reading the shape.
  float boxMargin = 0;
  Vec3 boxInner{0};

  // Values at the last build or placement.
  Vec3 objectPosition{0};
  Quat objectRotation{1, 0, 0, 0};
  Vec3 scale{1};
  Vec3 center{0};

  Collider* collider = nullptr;  // valid while registered: removal always comes first
  int32_t layer = 0;
  Transform* parent = nullptr;
  Transform* root = nullptr;
  Vec3 size{1};
  float friction = 0, bounciness = 0;
  btBoxShape* box = nullptr;

  Handle handle;
  uint32_t serial = 0;     // order of registration; orders trigger callbacks
  uint32_t pairCount = 0;  // touching trigger pairs it is part of

  // Pose relative to the owner body's unscaled frame (solid colliders of a body).
  Vec3 localPosition{0};
  Quat localRotation{1, 0, 0, 0};

  size_t index() const { return watch.slot; }
  bool ownObject() const { return isTrigger || owner == nullptr; }
  void Mark(uint8_t why) const { (*watch.marks)[watch.slot] |= why; }
};

struct BodyProxy {
  PoseWatch watch;  // its slot is the proxy's index; on the transform while the body is in Bullet
  Rigidbody* body = nullptr;
  btRigidBody* rigid = nullptr;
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
  size_t index() const { return watch.slot; }
  void Mark(uint8_t why = kSettingsChanged) const { (*watch.marks)[watch.slot] |= why; }
};

}  // namespace hx::physics
