// The Bullet world: a dynamic-AABB-tree broadphase, the default dispatcher and a sequential
// impulse solver, stepped once per fixed step with no interpolation. Trigger contacts are
// read from the contact manifolds right after each internal step: a pair touches when one
// of its points has a distance <= 0. Trigger manifolds are then cleared, so the next step
// judges the pair afresh instead of keeping points from poses that are gone.
#include "engine/physics/BulletSpace.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionFilter.h"
#include "engine/physics/PhysicsProxies.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerPairs.h"

namespace hx::physics {
namespace {

// What a Bullet object's user pointer is.
constexpr int kColliderObject = 1;
constexpr int kBodyObject = 2;
constexpr float kMinHalfExtent = 1e-4f;
constexpr float kMaxRay = 1e5f;

btVector3 Bt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
btQuaternion Bt(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
btTransform Bt(Vec3 p, Quat q) { return btTransform(Bt(q), Bt(p)); }
Vec3 Hx(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
Quat Hx(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

Vec3 HalfExtents(Vec3 size, Vec3 scale) { return glm::max(glm::abs(size * scale) * 0.5f, Vec3(kMinHalfExtent)); }

// Bullet multiplies the two sides' values; storing square roots makes that the geometric mean.
float Combined(float v) { return std::sqrt(std::max(0.0f, v)); }

btBoxShape* MakeBox(Vec3 half) {
  auto* box = new btBoxShape(Bt(half));
  float smallest = std::min({half.x, half.y, half.z});
  if (smallest < 2 * box->getMargin()) box->setMargin(smallest * 0.5f);  // keeps the outer box exact
  return box;
}

// Drag d slows as dv/dt = -d v; Bullet scales the velocity by (1 - damping)^dt per step.
float Damping(float drag) {
  if (!(drag > 0)) return 0;
  if (std::isinf(drag)) return 1;
  return 1 - std::exp(-drag);
}

// Drops pairs the group and mask bits rule out, and pairs of one body with itself.
struct Filter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!GroupsMeet(p0->m_collisionFilterGroup, p0->m_collisionFilterMask, p1->m_collisionFilterGroup,
                    p1->m_collisionFilterMask))
      return false;
    if ((p0->m_collisionFilterGroup & kBodyKinds) && (p1->m_collisionFilterGroup & kBodyKinds)) {
      auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
      auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
      if (o0->getUserIndex2() == o1->getUserIndex2()) return false;
    }
    return true;
  }
};

// The closest hit, with the child shape it struck (for bodies made of several colliders).
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, bool triggers, uint32_t layers)
      : ClosestRayResultCallback(from, to), triggers_(triggers), layers_(layers) {}
  bool needsCollision(btBroadphaseProxy* p) const override {
    const int g = p->m_collisionFilterGroup;
    if (p->m_collisionFilterMask == 0) return false;  // a body without solid colliders
    if (!triggers_ && (g & kTriggerKinds)) return false;
    return ((static_cast<uint32_t>(g) >> kLayerShift) & layers_) != 0;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  int child = -1;

 private:
  bool triggers_;
  uint32_t layers_;
};

// The collider behind a Bullet object, given the child shape index a contact or hit names.
ColliderProxy* ColliderAt(const btCollisionObject* o, int child) {
  if (o->getUserIndex() == kColliderObject) return static_cast<ColliderProxy*>(o->getUserPointer());
  if (o->getUserIndex() != kBodyObject) return nullptr;
  auto* b = static_cast<BodyProxy*>(o->getUserPointer());
  if (b->builtSolids.size() == 1) return b->builtSolids[0];
  if (child < 0 || static_cast<size_t>(child) >= b->builtSolids.size()) return nullptr;
  return b->builtSolids[static_cast<size_t>(child)];
}

// Only Bullet moves dynamic bodies; everything else moves when we place it, and its box is
// updated right then. So each step refreshes the boxes of awake dynamic bodies alone, instead
// of every trigger and kinematic body whether it moved or not.
class World : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void updateAabbs() override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (!body->isKinematicObject() && body->isActive()) updateSingleAabb(body);
    }
  }
};

}  // namespace

struct BulletSpace::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  World world{&dispatcher, &broadphase, &solver, &config};
  Filter filter;
};

BulletSpace::BulletSpace(TriggerPairs& pairs) : impl_(std::make_unique<Impl>()), pairs_(pairs) {
  World& w = impl_->world;
  w.setGravity(btVector3(0, -9.81f, 0));
  w.getPairCache()->setOverlapFilterCallback(&impl_->filter);
  // A moved box is re-inserted in the tree (and its neighbours queried) only once it leaves
  // its padded box. Padding it ahead of its motion by half its size makes that rare for
  // objects moving a few centimetres a step; the extra candidate pairs cost little, and the
  // contact test decides anyway. Measured on the trigger benchmark: 5,000 moving boxes went
  // from 5.9 to 4.1 ms a step.
  impl_->broadphase.setVelocityPrediction(0.5f);
  w.setInternalTickCallback(
      [](btDynamicsWorld* world, btScalar) { static_cast<BulletSpace*>(world->getWorldUserInfo())->CollectTriggerContacts(); },
      this);
}

BulletSpace::~BulletSpace() = default;

Vec3 BulletSpace::gravity() const { return Hx(impl_->world.getGravity()); }

// Bodies pick the world's gravity up when added; those already in take it now.
void BulletSpace::SetGravity(Vec3 g) {
  impl_->world.setGravity(Bt(g));
  btCollisionObjectArray& all = impl_->world.getCollisionObjectArray();
  for (int i = 0; i < all.size(); ++i)
    if (btRigidBody* body = btRigidBody::upcast(all[i]))
      if (!body->isStaticOrKinematicObject() && !(body->getFlags() & BT_DISABLE_WORLD_GRAVITY)) {
        body->setGravity(Bt(g));
        body->activate(true);
      }
}

void BulletSpace::BuildObject(ColliderProxy& c, Vec3 worldCenter, Quat rotation, const LayerMatrix& layers) {
  c.box = MakeBox(HalfExtents(c.size, c.scale));
  auto* o = new btCollisionObject();
  o->setCollisionShape(c.box);
  o->setWorldTransform(Bt(worldCenter, rotation));
  o->setUserIndex(kColliderObject);
  o->setUserPointer(&c);
  o->setUserIndex2(c.owner ? static_cast<int>(c.owner->serial) : 0);
  int flags = c.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (c.isTrigger) {
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // A trigger is judged every step, even beside a body at rest.
    o->setActivationState(DISABLE_DEACTIVATION);
  } else {
    o->setActivationState(ISLAND_SLEEPING);
  }
  o->setCollisionFlags(flags);
  c.object = o;
  SetObjectMaterial(c);
  impl_->world.addCollisionObject(o, FilterGroup(c.kind, c.layer), FilterMask(c.kind, c.layer, layers));
}

void BulletSpace::PlaceObject(ColliderProxy& c, Vec3 worldCenter, Quat rotation) {
  if (!c.object) return;
  c.object->setWorldTransform(Bt(worldCenter, rotation));
  impl_->world.updateSingleAabb(c.object);
}

void BulletSpace::SetObjectMaterial(ColliderProxy& c) {
  if (!c.object) return;
  c.object->setFriction(Combined(c.friction));
  c.object->setRestitution(Combined(c.bounciness));
}

void BulletSpace::DestroyObject(ColliderProxy& c) {
  if (c.object) {
    impl_->world.removeCollisionObject(c.object);
    delete c.object;
  }
  delete c.box;
  c.object = nullptr;
  c.box = nullptr;
}

void BulletSpace::BuildBody(BodyProxy& b, Rigidbody& rb, const LayerMatrix& layers) {
  // The centre of mass is the volume centre of the solid boxes; shapes sit around it.
  Vec3 com(0);
  float volume = 0;
  for (ColliderProxy* s : b.solids) {
    Vec3 half = HalfExtents(s->size, s->scale);
    float v = 8 * half.x * half.y * half.z;
    com += s->localPosition * v;
    volume += v;
  }
  if (volume > 0) com /= volume;
  b.centerOfMass = com;
  b.builtSolids = b.solids;

  const bool single = b.solids.size() == 1 && math::Angle(b.solids[0]->localRotation, math::Identity()) < 1e-3f;
  if (b.solids.empty()) {
    b.shape = new btEmptyShape();
  } else if (single) {
    b.shape = MakeBox(HalfExtents(b.solids[0]->size, b.solids[0]->scale));
  } else {
    auto* compound = new btCompoundShape(true, static_cast<int>(b.solids.size()));
    for (ColliderProxy* s : b.solids) {
      btBoxShape* box = MakeBox(HalfExtents(s->size, s->scale));
      b.childShapes.push_back(box);
      compound->addChildShape(Bt(s->localPosition - com, s->localRotation), box);
    }
    b.shape = compound;
  }

  const bool kinematic = b.isKinematic;
  float mass = 0;
  btVector3 inertia(0, 0, 0);
  if (!kinematic) {
    mass = b.mass;
    if (!(mass > 0) || std::isinf(mass)) {
      if (!b.massWarned) LogError("Rigidbody on '" + rb.gameObject().name() + "': mass must be above 0; using 1");
      b.massWarned = true;
      mass = 1;
    }
    if (b.solids.empty())
      inertia = btVector3(1, 1, 1) * (mass / 6);  // a unit cube's
    else
      b.shape->calculateLocalInertia(mass, inertia);
  }
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.shape, inertia);
  const ColliderProxy* first = b.solids.empty() ? nullptr : b.solids[0];
  info.m_friction = Combined(first ? first->friction : 0.6f);
  info.m_restitution = Combined(first ? first->bounciness : 0.2f);
  info.m_linearDamping = Damping(b.drag);
  info.m_angularDamping = Damping(b.angularDrag);
  auto* body = new btRigidBody(info);
  b.rigid = body;
  const btTransform pose = Bt(b.position + math::Rotate(b.rotation, com), b.rotation);
  body->setWorldTransform(pose);
  body->setInterpolationWorldTransform(pose);
  body->setUserIndex(kBodyObject);
  body->setUserPointer(&b);
  body->setUserIndex2(static_cast<int>(b.serial));

  const ProxyKind kind = kinematic ? ProxyKind::KinematicSolid : ProxyKind::DynamicSolid;
  // One Bullet object holds all of a body's solids: it takes the first one's layer.
  const int layer = first ? first->layer : 0;
  int mask = FilterMask(kind, layer, layers);
  if (kinematic) {
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body->setActivationState(DISABLE_DEACTIVATION);
    // Nothing to collide with and nothing to integrate: it need not be in the world.
    if (b.solids.empty()) return;
  } else {
    const int c = b.constraints;
    const bool held = std::isinf(b.drag);
    const bool spinHeld = std::isinf(b.angularDrag);
    body->setLinearFactor(held ? btVector3(0, 0, 0)
                               : btVector3(c & RigidbodyConstraints::FreezePositionX ? 0 : 1,
                                           c & RigidbodyConstraints::FreezePositionY ? 0 : 1,
                                           c & RigidbodyConstraints::FreezePositionZ ? 0 : 1));
    body->setAngularFactor(spinHeld ? btVector3(0, 0, 0)
                                    : btVector3(c & RigidbodyConstraints::FreezeRotationX ? 0 : 1,
                                                c & RigidbodyConstraints::FreezeRotationY ? 0 : 1,
                                                c & RigidbodyConstraints::FreezeRotationZ ? 0 : 1));
    body->setLinearVelocity(Bt(rb.velocity_) * body->getLinearFactor());
    body->setAngularVelocity(Bt(rb.angularVelocity_) * body->getAngularFactor());
    if (!b.useGravity) {
      body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      body->setGravity(btVector3(0, 0, 0));
    }
    if (b.solids.empty()) mask = 0;  // falls and turns, touches nothing
  }
  impl_->world.addRigidBody(body, FilterGroup(kind, layer), mask);
  b.inWorld = true;
}

void BulletSpace::DestroyBody(BodyProxy& b, Rigidbody* rb) {
  if (b.rigid) {
    if (rb && !b.isKinematic) {
      rb->velocity_ = Hx(b.rigid->getLinearVelocity());
      rb->angularVelocity_ = Hx(b.rigid->getAngularVelocity());
    }
    if (b.inWorld) impl_->world.removeRigidBody(b.rigid);
    delete b.rigid;
  }
  delete b.shape;
  for (btCollisionShape* s : b.childShapes) delete s;
  b.childShapes.clear();
  b.builtSolids.clear();
  b.rigid = nullptr;
  b.shape = nullptr;
  b.inWorld = false;
}

void BulletSpace::TeleportBody(BodyProxy& b) {
  if (!b.inWorld) return;
  const btTransform pose = Bt(b.position + math::Rotate(b.rotation, b.centerOfMass), b.rotation);
  b.rigid->setWorldTransform(pose);
  if (b.inWorld) impl_->world.updateSingleAabb(b.rigid);
  if (b.isKinematic) return;  // the move from the last pose is its velocity for this step
  b.rigid->setInterpolationWorldTransform(pose);
  b.rigid->activate(true);
}

void BulletSpace::ApplyRequests(BodyProxy& b, Rigidbody& rb) {
  Rigidbody::Pending& p = rb.pending_;
  const bool wake = rb.wakeRequested_;
  rb.wakeRequested_ = false;
  btRigidBody* body = b.rigid;
  if (!body || b.isKinematic) {
    p = Rigidbody::Pending{};
    return;
  }
  bool touched = wake;
  if (p.velocity) body->setLinearVelocity(Bt(rb.velocity_) * body->getLinearFactor());
  if (p.angularVelocity) body->setAngularVelocity(Bt(rb.angularVelocity_) * body->getAngularFactor());
  touched |= p.velocity || p.angularVelocity;
  const Vec3 zero(0);
  if (p.impulse != zero) body->applyCentralImpulse(Bt(p.impulse));
  if (p.angularImpulse != zero) body->applyTorqueImpulse(Bt(p.angularImpulse));
  if (p.force != zero) body->applyCentralForce(Bt(p.force));
  if (p.torque != zero) body->applyTorque(Bt(p.torque));
  touched |= p.impulse != zero || p.angularImpulse != zero || p.force != zero || p.torque != zero;
  if (touched) body->activate(true);
  p = Rigidbody::Pending{};
}

bool BulletSpace::ReadBody(BodyProxy& b, Rigidbody& rb, Vec3& position, Quat& rotation) {
  btRigidBody* body = b.rigid;
  if (!body || b.isKinematic) return false;
  rb.velocity_ = Hx(body->getLinearVelocity());
  rb.angularVelocity_ = Hx(body->getAngularVelocity());
  const bool wasSleeping = rb.sleeping_;
  rb.sleeping_ = body->getActivationState() == ISLAND_SLEEPING;
  if (wasSleeping && rb.sleeping_) return false;
  const btTransform& t = body->getWorldTransform();
  rotation = glm::normalize(Hx(t.getRotation()));
  position = Hx(t.getOrigin()) - math::Rotate(rotation, b.centerOfMass);
  return true;
}

void BulletSpace::Step(float dt) {
  pairs_.BeginStep();
  impl_->world.stepSimulation(dt, 1, dt);
}

void BulletSpace::CollectTriggerContacts() {
  btCollisionDispatcher& d = impl_->dispatcher;
  const int n = d.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    if (((o0->getCollisionFlags() | o1->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE) == 0)
      continue;
    ColliderProxy* last0 = nullptr;
    ColliderProxy* last1 = nullptr;
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      if (p.getDistance() > 0) continue;
      ColliderProxy* c0 = ColliderAt(o0, p.m_index0);
      ColliderProxy* c1 = ColliderAt(o1, p.m_index1);
      if (!c0 || !c1 || (c0 == last0 && c1 == last1)) continue;
      pairs_.Touching(c0, c1);
      last0 = c0;
      last1 = c1;
    }
    m->clearManifold();
  }
}

std::optional<RaycastHit> BulletSpace::Raycast(Vec3 origin, Vec3 direction, float maxDistance, bool includeTriggers,
                                               uint32_t layerMask) {
  Vec3 dir = math::SafeNormalize(direction);
  if (dir == Vec3(0) || !(maxDistance > 0)) return std::nullopt;
  const float length = std::min(maxDistance, kMaxRay);
  const btVector3 from = Bt(origin);
  const btVector3 to = Bt(origin + dir * length);
  RayCallback cb(from, to, includeTriggers, layerMask);
  impl_->world.rayTest(from, to, cb);
  if (!cb.hasHit()) return std::nullopt;
  ColliderProxy* c = ColliderAt(cb.m_collisionObject, cb.child);
  if (!c) return std::nullopt;
  return RaycastHit{c->collider, Hx(cb.m_hitPointWorld), math::SafeNormalize(Hx(cb.m_hitNormalWorld)),
                    cb.m_closestHitFraction * length};
}

}  // namespace hx::physics
