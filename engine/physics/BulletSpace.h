// BulletSpace: the Bullet world behind a PhysicsWorld, and everything done to it. It
// builds, places and removes the Bullet objects of colliders and bodies from the values in
// their proxies, steps the world, reports the touching trigger pairs of each step to
// TriggerPairs, and answers ray casts. With BulletPool (its memory) and CrowdBroadphase,
// the only place that includes Bullet.
#pragma once

#include <memory>
#include <optional>

#include "engine/math/Math.h"
#include "engine/physics/PhysicsWorld.h"

namespace hx {
class Rigidbody;
}

namespace hx::physics {

struct BodyProxy;
struct ColliderProxy;
class LayerMatrix;
class TriggerPairs;

class BulletSpace {
 public:
  explicit BulletSpace(TriggerPairs& pairs);
  ~BulletSpace();
  BulletSpace(const BulletSpace&) = delete;
  BulletSpace& operator=(const BulletSpace&) = delete;

  Vec3 gravity() const;
  void SetGravity(Vec3 g);

  // A collider's own object (triggers, static solids): a box centred at `worldCenter`.
  void BuildObject(ColliderProxy& c, Vec3 worldCenter, Quat rotation, const LayerMatrix& layers);
  void PlaceObject(ColliderProxy& c, Vec3 worldCenter, Quat rotation);
  // The object's box takes c.size and c.scale in place (a scale animation rebuilds nothing).
  void ResizeObject(ColliderProxy& c, Vec3 worldCenter, Quat rotation);
  void SetObjectMaterial(ColliderProxy& c);
  void DestroyObject(ColliderProxy& c);

  // A body from its solids' local poses and the Rigidbody's settings, at b.position and
  // b.rotation. Its velocities come from, and on destruction go back to, the Rigidbody.
  void BuildBody(BodyProxy& b, Rigidbody& rb, const LayerMatrix& layers);
  void DestroyBody(BodyProxy& b, Rigidbody* rb);
  // A body of one plain box takes its solid's new size and scale in place; false when the
  // body is of another make and must be built again.
  bool ResizeBody(BodyProxy& b);
  // Moves the body to b.position and b.rotation.
  void TeleportBody(BodyProxy& b);
  // Applies and clears the Rigidbody's pending forces, impulses and velocity writes.
  void ApplyRequests(BodyProxy& b, Rigidbody& rb);
  // After a step: velocities and sleep state into the Rigidbody; true (with the object's
  // new pose) when the body moved.
  bool ReadBody(BodyProxy& b, Rigidbody& rb, Vec3& position, Quat& rotation);

  void Step(float dt);
  // Contact manifolds Bullet holds now (trigger pairs of plain boxes need none).
  int manifoldCount() const;
  std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance, bool includeTriggers,
                                    uint32_t layerMask);
  // Whether a sphere at `center` overlaps a collider.
  bool CheckSphere(Vec3 center, float radius, bool includeTriggers, uint32_t layerMask);
  // A sphere of `radius` swept from `origin` along `direction`; with `passStartInside` it
  // goes through the colliders it starts inside.
  std::optional<RaycastHit> SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                       bool includeTriggers, uint32_t layerMask, bool passStartInside = false);

 private:
  struct Impl;
  static std::unique_ptr<Impl> MakeImpl(TriggerPairs& pairs);
  void CollectTriggerContacts();
  void MakePairRoom();

  std::unique_ptr<Impl> impl_;
  TriggerPairs& pairs_;
  // The pair cache grows again once more objects than this are in (twice as many as at its
  // last growth).
  int pairRoom_ = 0;
};

}  // namespace hx::physics
