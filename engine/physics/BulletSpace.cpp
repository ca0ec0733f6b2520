// The Bullet world: a dynamic-AABB-tree broadphase, the default dispatcher and a sequential
// impulse solver, stepped once per fixed step with no interpolation. A trigger pair of two
// plain boxes is decided by an exact overlap test in the dispatcher's near callback, with no
// contact manifold, and the answer is kept while neither box moves: a crowd standing in
// triggers costs next to nothing. Other trigger pairs (a body of several boxes) are read
// from their contact manifolds right after each internal step: a pair touches when one of
// its points has a distance <= 0. Those manifolds are then cleared, so the next step judges
// the pair afresh instead of keeping points from poses that are gone.
#include "engine/physics/BulletSpace.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletPool.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionFilter.h"
#include "engine/physics/CrowdBroadphase.h"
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

// Gives a box these outer half extents, with the margin Bullet's constructor would pick.
void ShapeBox(btBoxShape* box, Vec3 half) {
  const float smallest = std::min({half.x, half.y, half.z});
  float margin = std::min(float(CONVEX_DISTANCE_MARGIN), 0.1f * smallest);
  if (smallest < 2 * margin) margin = smallest * 0.5f;  // keeps the outer box exact
  box->setMargin(margin);
  box->setImplicitShapeDimensions(Bt(half) - btVector3(margin, margin, margin));
}

// Copies a collider's own box into its proxy: moves work out the bounds from there.
void KeepBox(ColliderProxy& c) {
  c.boxInner = Hx(c.box->getHalfExtentsWithoutMargin());
  c.boxMargin = c.box->getMargin();
}

btBoxShape* MakeBox(Vec3 half) {
  auto* box = new btBoxShape(Bt(half));
  ShapeBox(box, half);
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

// Which objects a query shape meets: the rays' rule.
struct SweepFilter {
  static bool Passes(const btBroadphaseProxy* p, bool triggers, uint32_t layers) {
    const int g = p->m_collisionFilterGroup;
    if (p->m_collisionFilterMask == 0) return false;
    if (!triggers && (g & kTriggerKinds)) return false;
    return ((static_cast<uint32_t>(g) >> kLayerShift) & layers) != 0;
  }
};

// The closest hit of a swept sphere, filtered as rays are.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btVector3& from, const btVector3& to, bool triggers, uint32_t layers)
      : ClosestConvexResultCallback(from, to), triggers_(triggers), layers_(layers) {}
  bool needsCollision(btBroadphaseProxy* p) const override {
    if (!SweepFilter::Passes(p, triggers_, layers_)) return false;
    auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    return std::find(skip.begin(), skip.begin() + skipped, o) == skip.begin() + skipped;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  int child = -1;
  // Objects the sweep passes through (those it starts inside).
  std::array<const btCollisionObject*, 8> skip{};
  int skipped = 0;

 private:
  bool triggers_;
  uint32_t layers_;
};

// Collects the objects a sphere overlaps by more than a hair, for the sweep to skip.
struct StartInside : btCollisionWorld::ContactResultCallback {
  StartInside(SweepCallback& sweep, bool triggers, uint32_t layers)
      : sweep_(sweep), triggers_(triggers), layers_(layers) {}
  bool needsCollision(btBroadphaseProxy* p) const override { return SweepFilter::Passes(p, triggers_, layers_); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    constexpr float kDepth = 1e-3f;
    if (cp.getDistance() > -kDepth || sweep_.skipped == static_cast<int>(sweep_.skip.size())) return 0;
    const btCollisionObject* other =
        b->getCollisionObject() == probe ? a->getCollisionObject() : b->getCollisionObject();
    auto end = sweep_.skip.begin() + sweep_.skipped;
    if (std::find(sweep_.skip.begin(), end, other) == end) sweep_.skip[static_cast<size_t>(sweep_.skipped++)] = other;
    return 0;
  }
  const btCollisionObject* probe = nullptr;

 private:
  SweepCallback& sweep_;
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

// Exact overlap of two boxes, touching faces included: the separating-axis test over the
// boxes' 15 axes. On the nine edge-by-edge axes a small term on |R| keeps near-parallel
// edges from making up a separating axis out of rounding noise; the six face axes, which
// decide for boxes side by side, are exact, as Bullet's own boxes are (a gap of a
// micrometre is a gap).
bool BoxesOverlap(const btTransform& ta, const btVector3& ea, const btTransform& tb, const btVector3& eb) {
  constexpr float kEpsilon = 1e-6f;
  const btMatrix3x3& A = ta.getBasis();
  const btMatrix3x3& B = tb.getBasis();
  float R[3][3], AR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      R[i][j] = A[0][i] * B[0][j] + A[1][i] * B[1][j] + A[2][i] * B[2][j];
      AR[i][j] = std::abs(R[i][j]);
    }
  const btVector3 d = tb.getOrigin() - ta.getOrigin();
  const float t[3] = {A[0][0] * d.x() + A[1][0] * d.y() + A[2][0] * d.z(),
                      A[0][1] * d.x() + A[1][1] * d.y() + A[2][1] * d.z(),
                      A[0][2] * d.x() + A[1][2] * d.y() + A[2][2] * d.z()};
  const float a[3] = {ea.x(), ea.y(), ea.z()}, b[3] = {eb.x(), eb.y(), eb.z()};
  for (int i = 0; i < 3; ++i)
    if (std::abs(t[i]) > a[i] + b[0] * AR[i][0] + b[1] * AR[i][1] + b[2] * AR[i][2]) return false;
  for (int j = 0; j < 3; ++j)
    if (std::abs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) >
        a[0] * AR[0][j] + a[1] * AR[1][j] + a[2] * AR[2][j] + b[j])
      return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) AR[i][j] += kEpsilon;
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = a[i1] * AR[i2][j] + a[i2] * AR[i1][j];
      const float rb = b[j1] * AR[i][j2] + b[j2] * AR[i][j1];
      if (std::abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

// Whether a trigger pair of two plain boxes overlaps: no contact points and no manifold, and
// the answer is kept while neither object has moved (a static or kinematic object changes
// its revision whenever it is placed). Dynamic bodies are moved by the solver without a new
// revision, so a pair with one is tested every step. What is kept lives in the pair's spare
// word, which Bullet's hashed pair cache zeroes when it makes a pair and otherwise leaves
// alone, rather than in a collision "algorithm" object per pair: a crowd closing in on the
// courier makes thousands of new pairs, and past the dispatcher's pool each such object was
// a heap block. The word holds a known bit, a touching bit and the two revisions, as many
// low bits of each as fit: an answer is judged again at the next step after any placement,
// so only a whole multiple of 2^15 placements of one object within one step could be missed.
bool BoxPairTouching(btBroadphasePair& pair, const btCollisionObject* o0, const btCollisionObject* o1) {
  constexpr unsigned kBits = (sizeof(void*) * 8 - 2) / 2;
  constexpr uintptr_t kMask = (uintptr_t(1) << kBits) - 1;
  const uintptr_t r0 = uintptr_t(unsigned(o0->getUpdateRevisionInternal())) & kMask;
  const uintptr_t r1 = uintptr_t(unsigned(o1->getUpdateRevisionInternal())) & kMask;
  const uintptr_t revisions = r0 << 2 | r1 << (2 + kBits);
  const auto kept = reinterpret_cast<uintptr_t>(pair.m_internalInfo1);
  const bool still = o0->isStaticOrKinematicObject() && o1->isStaticOrKinematicObject();
  if (still && (kept & 1) && (kept & ~uintptr_t(3)) == revisions) return (kept & 2) != 0;
  const bool touching = BoxesOverlap(
      o0->getWorldTransform(), static_cast<const btBoxShape*>(o0->getCollisionShape())->getHalfExtentsWithMargin(),
      o1->getWorldTransform(), static_cast<const btBoxShape*>(o1->getCollisionShape())->getHalfExtentsWithMargin());
  pair.m_internalInfo1 = reinterpret_cast<void*>(revisions | (touching ? 2 : 0) | 1);
  return touching;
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
  // Bullet's own walks every object (it allows a body to turn kinematic after it was added,
  // which a body here never does: it is built again): with a crowd of triggers, thousands
  // of objects read for the few kinematic bodies among the moving ones.
  void saveKinematicState(btScalar timeStep) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
        body->saveKinematicState(timeStep);
    }
  }
};

// The dispatcher, knowing the space whose trigger pairs it reports.
struct Dispatcher : btCollisionDispatcher {
  Dispatcher(btCollisionConfiguration* config, TriggerPairs& p) : btCollisionDispatcher(config), pairs(p) {}
  TriggerPairs& pairs;
};

// Trigger pairs of two plain boxes are decided here, without Bullet's box-box contact
// generation; everything else goes the usual way.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  // Most pairs of a crowd are near only by their padded boxes. A trigger pair whose own
  // boxes (kept on the proxies, current for everything that moved) are apart touches
  // nothing: it is turned away without a look at either object. (A trigger's manifold is
  // emptied after every step, so one not judged now holds no point either.)
  const btBroadphaseProxy* p0 = pair.m_pProxy0;
  const btBroadphaseProxy* p1 = pair.m_pProxy1;
  if (((p0->m_collisionFilterGroup | p1->m_collisionFilterGroup) & kTriggerKinds) &&
      !TestAabbAgainstAabb2(p0->m_aabbMin, p0->m_aabbMax, p1->m_aabbMin, p1->m_aabbMax))
    return;
  auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  const bool trigger =
      ((o0->getCollisionFlags() | o1->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
  const bool boxes = o0->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE &&
                     o1->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
  if (!trigger || !boxes) {
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    return;
  }
  if (!dispatcher.needsCollision(o0, o1) || !BoxPairTouching(pair, o0, o1)) return;
  ColliderProxy* c0 = ColliderAt(o0, -1);
  ColliderProxy* c1 = ColliderAt(o1, -1);
  if (c0 && c1) static_cast<Dispatcher&>(dispatcher).pairs.Touching(c0, c1);
}

// Bullet's pools are made and walked whole when the world is (4,096 of each by default, some
// 4 MB resident). Box triggers take no manifold and few pairs need one: a quarter of that
// serves a crowd, and a pool that runs out hands out from the heap.
btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 1024;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
  return info;
}

// Bullet's pair cache grows by doubling as pairs appear, and each growth is a few large
// allocations in one step (a crowd closing in on the courier grows it mid-play). Grown here
// ahead of need, with pairs among stand-in proxies that go again at once: the cache keeps
// its capacity when pairs leave. They go last first, so each one removed is the last of
// the cache's list and no real pair moves (the list's order is the order pairs are met in).
void PregrowPairCache(btOverlappingPairCache& cache, btDispatcher& dispatcher, int pairs) {
  int n = 2;
  while (n * (n - 1) / 2 < pairs) ++n;
  std::vector<btBroadphaseProxy> proxies(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    proxies[static_cast<size_t>(i)].m_uniqueId = -1 - i;  // apart from every real proxy's
    proxies[static_cast<size_t>(i)].m_collisionFilterGroup = -1;
    proxies[static_cast<size_t>(i)].m_collisionFilterMask = -1;
  }
  auto proxy = [&](int i) { return &proxies[static_cast<size_t>(i)]; };
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) cache.addOverlappingPair(proxy(i), proxy(j));
  for (int i = n - 1; i >= 0; --i)
    for (int j = n - 1; j > i; --j) cache.removeOverlappingPair(proxy(i), proxy(j), &dispatcher);
}

// The solver's working lists, made for the most contacts a step has met so far, grow in the
// step that first meets more (the courier against a row of buildings): made roomy here.
class Solver : public btSequentialImpulseConstraintSolver {
 public:
  Solver() {
    constexpr int kBodies = 64, kContacts = 128;
    m_tmpSolverBodyPool.reserve(kBodies);
    m_tmpSolverContactConstraintPool.reserve(kContacts);
    m_tmpSolverContactFrictionConstraintPool.reserve(kContacts);
    m_orderTmpConstraintPool.reserve(kContacts);
    m_orderFrictionConstraintPool.reserve(kContacts);
  }
};

// Pairs the cache holds before it first grows in play: a thousand enemies chasing the
// courier keep some 1,500 overlapping.
constexpr int kPregrownPairs = 4096;

}  // namespace

struct BulletSpace::Impl {
  explicit Impl(TriggerPairs& pairs) : dispatcher(&config, pairs) { dispatcher.setNearCallback(&NearCallback); }
  btDefaultCollisionConfiguration config{PoolSizes()};
  Dispatcher dispatcher;
  CrowdBroadphase broadphase;
  Solver solver;
  World world{&dispatcher, &broadphase, &solver, &config};
  Filter filter;
};

// The pool comes before the first Bullet object exists.
std::unique_ptr<BulletSpace::Impl> BulletSpace::MakeImpl(TriggerPairs& pairs) {
  BulletPool::Install();
  return std::make_unique<Impl>(pairs);
}

BulletSpace::BulletSpace(TriggerPairs& pairs) : impl_(MakeImpl(pairs)), pairs_(pairs) {
  World& w = impl_->world;
  w.setGravity(btVector3(0, -9.81f, 0));
  // Before the filter is set: the stand-in proxies belong to no collider.
  PregrowPairCache(*w.getPairCache(), impl_->dispatcher, kPregrownPairs);
  pairRoom_ = kPregrownPairs / 2;
  w.getPairCache()->setOverlapFilterCallback(&impl_->filter);
  // A moved box is re-inserted in the tree (and its neighbours queried) only once it leaves
  // its padded box. Padding it ahead of its motion by half its size makes that rare for
  // objects moving a few centimetres a step; the extra candidate pairs cost little, and the
  // contact test decides anyway. Measured on the trigger benchmark: 5,000 moving boxes went
  // from 5.9 to 4.1 ms a step.
  impl_->broadphase.setVelocityPrediction(0.5f);
  w.setInternalTickCallback(
      [](btDynamicsWorld* world, btScalar) {
        static_cast<BulletSpace*>(world->getWorldUserInfo())->CollectTriggerContacts();
      },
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
  KeepBox(c);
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
  c.broadphase = o->getBroadphaseHandle();
  MakePairRoom();
}

// Room in the pair cache for one to two pairs an object, made when one joins (by doubling
// the objects it is made for), so that a crowd closing in on the courier later finds it
// made. The filter is set aside meanwhile: the stand-ins belong to no collider.
void BulletSpace::MakePairRoom() {
  const int objects = impl_->world.getNumCollisionObjects();
  if (objects <= pairRoom_) return;
  pairRoom_ = 2 * objects;
  btOverlappingPairCache& cache = *impl_->world.getPairCache();
  cache.setOverlapFilterCallback(nullptr);
  PregrowPairCache(cache, impl_->dispatcher, pairRoom_);
  cache.setOverlapFilterCallback(&impl_->filter);
}

// The bounds Bullet's own update would give (the box's bounds, widened by the contact
// threshold), worked out from the proxy's copy of the box: that update reads the object and
// its shape again, through a virtual call, for every collider that moved.
void BulletSpace::PlaceObject(ColliderProxy& c, Vec3 worldCenter, Quat rotation) {
  if (!c.object) return;
  const btTransform pose = Bt(worldCenter, rotation);
  c.object->setWorldTransform(pose);
  btVector3 lo, hi;
  btTransformAabb(Bt(c.boxInner), c.boxMargin, pose, lo, hi);
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  lo -= threshold;
  hi += threshold;
  // Bullet takes a moving object out of the simulation when its box overflows; its own
  // update does that.
  if (c.owner && !((hi - lo).length2() < btScalar(1e12))) {
    impl_->world.updateSingleAabb(c.object);
    return;
  }
  impl_->broadphase.setAabb(c.broadphase, lo, hi, &impl_->dispatcher);
}

void BulletSpace::ResizeObject(ColliderProxy& c, Vec3 worldCenter, Quat rotation) {
  if (!c.object || !c.box) return;
  ShapeBox(c.box, HalfExtents(c.size, c.scale));
  KeepBox(c);
  // Resting contacts of a solid were made with the old size: they are made afresh.
  if (!c.isTrigger)
    impl_->world.getPairCache()->cleanProxyFromPairs(c.object->getBroadphaseHandle(), &impl_->dispatcher);
  // Placing bumps the object's revision, so kept overlap answers are judged again.
  PlaceObject(c, worldCenter, rotation);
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
  c.broadphase = nullptr;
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
    if (b.solids.empty()) inertia = btVector3(1, 1, 1) * (mass / 6);  // a unit cube's
    else b.shape->calculateLocalInertia(mass, inertia);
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

bool BulletSpace::ResizeBody(BodyProxy& b) {
  if (!b.rigid || b.solids.size() != 1 || b.builtSolids.size() != 1 || b.builtSolids[0] != b.solids[0] || !b.shape ||
      b.shape->getShapeType() != BOX_SHAPE_PROXYTYPE)
    return false;
  const ColliderProxy& s = *b.solids[0];
  ShapeBox(static_cast<btBoxShape*>(b.shape), HalfExtents(s.size, s.scale));
  if (!b.isKinematic) {
    btVector3 inertia(0, 0, 0);
    const float mass = 1.0f / std::max(b.rigid->getInvMass(), 1e-9f);
    b.shape->calculateLocalInertia(mass, inertia);
    b.rigid->setMassProps(mass, inertia);
    b.rigid->updateInertiaTensor();
    b.rigid->activate(true);
  }
  if (b.inWorld) {
    impl_->world.getPairCache()->cleanProxyFromPairs(b.rigid->getBroadphaseHandle(), &impl_->dispatcher);
    b.rigid->setWorldTransform(b.rigid->getWorldTransform());  // a new revision: overlaps are judged again
    impl_->world.updateSingleAabb(b.rigid);
  }
  return true;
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
  if (!rb.requested_) return;  // nothing pending, nothing to wake
  rb.requested_ = false;
  b.requested = false;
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

int BulletSpace::manifoldCount() const { return impl_->dispatcher.getNumManifolds(); }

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

// Whether a sphere overlaps anything that passes the filter (touching faces do not count).
struct AnyOverlap : btCollisionWorld::ContactResultCallback {
  AnyOverlap(bool triggers, uint32_t layers) : triggers_(triggers), layers_(layers) {}
  bool needsCollision(btBroadphaseProxy* p) const override {
    return !found && SweepFilter::Passes(p, triggers_, layers_);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (cp.getDistance() < 0) found = true;
    return 0;
  }
  bool found = false;

 private:
  bool triggers_;
  uint32_t layers_;
};

bool BulletSpace::CheckSphere(Vec3 center, float radius, bool includeTriggers, uint32_t layerMask) {
  if (!(radius > 0)) return false;
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(center)));
  AnyOverlap cb(includeTriggers, layerMask);
  impl_->world.contactTest(&probe, cb);
  return cb.found;
}

// Bullet sweeps a sphere by its time of impact: the returned distance is how far the centre
// travels before the surfaces meet. A sphere that starts touching a collider hits it at
// distance 0; one that starts inside it hits it at 0 too, unless asked to pass through.
std::optional<RaycastHit> BulletSpace::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                  bool includeTriggers, uint32_t layerMask, bool passStartInside) {
  Vec3 dir = math::SafeNormalize(direction);
  if (dir == Vec3(0) || !(maxDistance > 0) || !(radius > 0)) return std::nullopt;
  const float length = std::min(maxDistance, kMaxRay);
  const btVector3 from = Bt(origin);
  const btVector3 to = Bt(origin + dir * length);
  btSphereShape sphere(radius);
  SweepCallback cb(from, to, includeTriggers, layerMask);
  if (passStartInside) {
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), from));
    StartInside inside(cb, includeTriggers, layerMask);
    inside.probe = &probe;
    impl_->world.contactTest(&probe, inside);
  }
  impl_->world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                               btTransform(btQuaternion::getIdentity(), to), cb);
  if (!cb.hasHit()) return std::nullopt;
  ColliderProxy* c = ColliderAt(cb.m_hitCollisionObject, cb.child);
  if (!c) return std::nullopt;
  return RaycastHit{c->collider, Hx(cb.m_hitPointWorld), math::SafeNormalize(Hx(cb.m_hitNormalWorld)),
                    cb.m_closestHitFraction * length};
}

}  // namespace hx::physics
