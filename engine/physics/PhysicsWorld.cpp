// The world's side of a step: what game code changed since the last one (transforms,
// fields, hierarchy), then the Bullet step, the write-back of moved bodies and the trigger
// callbacks. A proxy is looked at only when its mark is up: its transform was moved (the
// transform raises it), its settings were written, or the world itself needs it read again.
// What changed is then found by comparing with the values the proxy was built from.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BulletSpace.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionFilter.h"
#include "engine/physics/PhysicsProxies.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerPairs.h"

namespace hx {

using physics::BodyProxy;
using physics::ColliderProxy;

namespace {

// Float noise from writing a pose back and reading it again is far below this.
constexpr float kPoseTolerance = 1e-5f;

bool Near(Vec3 a, Vec3 b) { return glm::all(glm::lessThanEqual(glm::abs(a - b), Vec3(kPoseTolerance))); }
bool Near(Quat a, Quat b) { return std::abs(glm::dot(a, b)) >= 1 - kPoseTolerance * kPoseTolerance; }

// Takes p out of the dense list and its mark with it (the last one fills its slot).
template <class P>
void EraseDense(std::vector<P*>& list, std::vector<uint8_t>& marks, P* p) {
  size_t i = p->index();
  if (i + 1 != list.size()) {
    list[i] = list.back();
    list[i]->watch.slot = i;
    marks[i] = marks.back();
  }
  list.pop_back();
  marks.pop_back();
}

void Unwatch(PoseWatch& watch) {
  if (Transform* t = watch.watched) t->RemoveWatch(watch);
}

// Proxies are made in blocks and never freed one by one: every step walks them all in list
// order, and a crowd's proxies made one after another then lie one after another in memory
// instead of wherever the heap had room between the crowd's other objects.
template <class P>
struct ProxyStore {
  static constexpr size_t kBlock = 256;
  std::vector<std::unique_ptr<P[]>> blocks;
  std::vector<P*> spares;

  // A spare proxy, or one of a new block. Colliders and bodies are enabled and disabled all
  // through play (units, pieces, equipment): reused proxies keep their lists' capacity, so
  // that costs no allocation.
  P* Take() {
    if (spares.empty()) {
      blocks.push_back(std::make_unique<P[]>(kBlock));
      P* block = blocks.back().get();
      for (size_t i = kBlock; i-- > 0;) spares.push_back(block + i);  // taken from the front first
    }
    P* p = spares.back();
    spares.pop_back();
    return p;
  }
};

// Back to a newly made proxy's values, keeping what its lists hold.
void Recycle(ColliderProxy& c) { c = ColliderProxy{}; }
void Recycle(BodyProxy& b) {
  std::vector<ColliderProxy*> colliders = std::move(b.colliders), solids = std::move(b.solids),
                              built = std::move(b.builtSolids);
  std::vector<btCollisionShape*> children = std::move(b.childShapes);
  b = BodyProxy{};
  colliders.clear();
  solids.clear();
  built.clear();
  children.clear();
  b.colliders = std::move(colliders);
  b.solids = std::move(solids);
  b.builtSolids = std::move(built);
  b.childShapes = std::move(children);
}

template <class P>
void EraseValue(std::vector<P*>& list, P* p) {
  list.erase(std::remove(list.begin(), list.end(), p), list.end());
}

}  // namespace

struct PhysicsWorld::Impl {
  physics::TriggerPairs pairs;
  physics::BulletSpace space{pairs};
  physics::LayerMatrix layers;
  std::vector<ColliderProxy*> colliders;
  std::vector<BodyProxy*> bodies;
  // One beside each proxy of the lists above: what to look at again (kPoseMoved and so on).
  std::vector<uint8_t> colliderMarks, bodyMarks;
  // The dynamic bodies in Bullet: the only ones a step moves.
  std::vector<BodyProxy*> moving;
  ProxyStore<ColliderProxy> colliderStore;
  ProxyStore<BodyProxy> bodyStore;
  std::vector<ColliderProxy*> scratch;  // a body's colliders while they are unbound
  uint32_t nextSerial = 1;
  // The tree's re-parentings as of the last sync: while none came since, no collider's
  // parent or root can have changed, and the walk up to each root is skipped.
  uint64_t hierarchySeen = ~uint64_t(0);
  bool treeChanged = true;
  bool adopted = false;
  // Bodies that joined since the last sync: a collider at or under one may belong to it now.
  std::vector<Rigidbody*> joinedBodies;
  bool layersDirty = false;
  bool unloading = false;

  BodyProxy* FindOwner(const Collider& c, PhysicsWorld* world) const;
  void ClaimColliders(const Transform& t, PhysicsWorld* world);
  void Bind(ColliderProxy& c, PhysicsWorld* world);
  void Unbind(ColliderProxy& c);
  void SyncCollider(ColliderProxy& c, PhysicsWorld* world, uint8_t why);
  void Reshape(BodyProxy& b) {
    b.shapeDirty = true;
    b.Mark();
  }
  // Keeps the body's transform watched, and the body among the moving ones, while it is so.
  void Track(BodyProxy& b);
  void CheckBodySettings(BodyProxy& b);
  void SyncBody(BodyProxy& b);
  void Sync(PhysicsWorld* world);
  void WriteBack();
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::PhysicsWorld(Engine& engine) : PhysicsWorld() {
  engine_ = &engine;
  engine.AddSystem(this);
}

PhysicsWorld::~PhysicsWorld() {
  if (engine_) engine_->RemoveSystem(this);
  for (auto& c : impl_->colliders) {
    c->collider->world_ = nullptr;
    c->collider->proxy_ = nullptr;
    Unwatch(c->watch);
    impl_->space.DestroyObject(*c);
  }
  for (auto& b : impl_->bodies) {
    b->body->world_ = nullptr;
    b->body->proxy_ = nullptr;
    Unwatch(b->watch);
    impl_->space.DestroyBody(*b, nullptr);
  }
}

PhysicsWorld* PhysicsWorld::Get() {
  Engine* engine = Engine::Get();
  return engine ? engine->GetSystem<PhysicsWorld>() : nullptr;
}

Vec3 PhysicsWorld::gravity() const { return impl_->space.gravity(); }
void PhysicsWorld::SetGravity(Vec3 g) { impl_->space.SetGravity(g); }

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (impl_->layers.Meets(a, b) == !ignore) return;
  impl_->layers.Set(a, b, !ignore);
  impl_->layersDirty = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return !impl_->layers.Meets(a, b); }

size_t PhysicsWorld::touchingPairCount() const { return impl_->pairs.touchingCount(); }
int PhysicsWorld::contactManifoldCount() const { return impl_->space.manifoldCount(); }

void PhysicsWorld::Add(Collider& collider) {
  if (collider.world_) return;
  ColliderProxy* p = impl_->colliderStore.Take();
  p->collider = &collider;
  p->handle = collider.GetHandle();
  p->serial = impl_->nextSerial++;
  p->watch.marks = &impl_->colliderMarks;
  p->watch.slot = impl_->colliders.size();
  p->watch.bit = physics::kPoseMoved;
  collider.world_ = this;
  collider.proxy_ = p;
  impl_->colliders.push_back(p);
  impl_->colliderMarks.push_back(physics::kSettingsChanged);
  impl_->pairs.MakeRoomFor(impl_->colliders.size());
  collider.transform().AddWatch(p->watch);
}

void PhysicsWorld::Remove(Collider& collider, bool notify) {
  ColliderProxy* p = collider.proxy_;
  if (collider.world_ != this || !p) return;
  collider.world_ = nullptr;
  collider.proxy_ = nullptr;
  Unwatch(p->watch);
  impl_->pairs.Drop(p, notify && !impl_->unloading);
  impl_->Unbind(*p);
  EraseDense(impl_->colliders, impl_->colliderMarks, p);
  Recycle(*p);
  impl_->colliderStore.spares.push_back(p);
  if (notify) impl_->pairs.Dispatch();
}

void PhysicsWorld::Add(Rigidbody& body) {
  if (body.world_) return;
  BodyProxy* p = impl_->bodyStore.Take();
  p->body = &body;
  p->serial = impl_->nextSerial++;
  p->watch.marks = &impl_->bodyMarks;
  p->watch.slot = impl_->bodies.size();
  p->watch.bit = physics::kPoseMoved;
  body.world_ = this;
  body.proxy_ = p;
  body.sleeping_ = false;
  p->settingsChanged = true;       // read at the first step
  p->requested = body.requested_;  // asked for before the body joined
  impl_->bodies.push_back(p);
  impl_->bodyMarks.push_back(physics::kSettingsChanged);
  impl_->joinedBodies.push_back(&body);
}

void PhysicsWorld::Remove(Rigidbody& body) {
  BodyProxy* p = body.proxy_;
  if (body.world_ != this || !p) return;
  body.world_ = nullptr;
  body.proxy_ = nullptr;
  // Its colliders stay; they are built again at the next step, static or under another body.
  impl_->scratch.assign(p->colliders.begin(), p->colliders.end());
  for (ColliderProxy* c : impl_->scratch) impl_->Unbind(*c);
  impl_->space.DestroyBody(*p, &body);
  impl_->Track(*p);
  EraseDense(impl_->bodies, impl_->bodyMarks, p);
  Recycle(*p);
  impl_->bodyStore.spares.push_back(p);
  // The colliders it owned were unbound above and find their owners again when they are
  // bound; no other collider's owner changes.
  std::erase(impl_->joinedBodies, &body);
}

BodyProxy* PhysicsWorld::Impl::FindOwner(const Collider& c, PhysicsWorld* world) const {
  for (Transform* t = &c.transform(); t; t = t->parent())
    if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->world_ == world && rb->proxy_)
      return rb->proxy_;
  return nullptr;
}

void PhysicsWorld::Impl::ClaimColliders(const Transform& t, PhysicsWorld* world) {
  for (const auto& component : t.gameObject().components())
    if (auto* col = dynamic_cast<Collider*>(component.get()); col && col->world_ == world && col->proxy_) {
      ColliderProxy& c = *col->proxy_;
      if (c.bound && FindOwner(*col, world) != c.owner) Unbind(c);
    }
  for (const Transform* child : t.children()) ClaimColliders(*child, world);
}

// Builds the collider's Bullet side from its current values: an object of its own, or a
// shape of its owner body (which is then rebuilt).
void PhysicsWorld::Impl::Bind(ColliderProxy& c, PhysicsWorld* world) {
  Collider& col = *c.collider;
  Transform& t = col.transform();
  c.owner = FindOwner(col, world);
  c.parent = t.parent();
  c.root = &t.root();
  c.isTrigger = col.isTrigger();
  c.layer = physics::ClampLayer(col.layer());
  c.center = col.shapeCenter();
  c.size = col.shapeSize();
  c.scale = t.lossyScale();
  c.friction = col.friction();
  c.bounciness = col.bounciness();
  c.objectPosition = t.position();
  c.objectRotation = t.rotation();
  c.kind = physics::KindOf(c.isTrigger, c.owner ? c.owner->mode() : physics::BodyMode::None);
  if (c.ownObject()) {
    space.BuildObject(c, t.TransformPoint(c.center), c.objectRotation, layers);
  } else {
    Transform& bt = c.owner->body->transform();
    Quat inv = glm::inverse(bt.rotation());
    c.localPosition = math::Rotate(inv, t.TransformPoint(c.center) - bt.position());
    c.localRotation = glm::normalize(inv * c.objectRotation);
    c.owner->solids.push_back(&c);
    Reshape(*c.owner);
  }
  if (c.owner) c.owner->colliders.push_back(&c);
  c.bound = true;
}

void PhysicsWorld::Impl::Unbind(ColliderProxy& c) {
  if (!c.bound) return;
  c.Mark(physics::kSettingsChanged);  // built again at the next look
  space.DestroyObject(c);
  if (BodyProxy* o = c.owner) {
    EraseValue(o->colliders, &c);
    if (!c.isTrigger) {
      EraseValue(o->solids, &c);
      std::replace(o->builtSolids.begin(), o->builtSolids.end(), &c, static_cast<ColliderProxy*>(nullptr));
      Reshape(*o);
    }
  }
  c.owner = nullptr;
  c.bound = false;
}

// `why` tells what may have changed: a collider whose settings were not written is not read
// at all, only its transform.
void PhysicsWorld::Impl::SyncCollider(ColliderProxy& c, PhysicsWorld* world, uint8_t why) {
  if (!c.bound) {
    Bind(c, world);
    return;
  }
  Collider& col = *c.collider;
  Transform& t = *c.watch.watched;
  const bool settings = (why & physics::kSettingsChanged) != 0;
  bool rebuild = settings && (col.isTrigger() != c.isTrigger || physics::ClampLayer(col.layer()) != c.layer);
  if (!rebuild && treeChanged && (t.parent() != c.parent || &t.root() != c.root)) {
    rebuild = FindOwner(col, world) != c.owner;
    c.parent = t.parent();
    c.root = &t.root();
  }
  const Vec3 scale = t.lossyScale();
  const Vec3 center = settings ? col.shapeCenter() : c.center;
  const Vec3 size = settings ? col.shapeSize() : c.size;
  bool reshaped = center != c.center || size != c.size || scale != c.scale;
  // A collider with an object of its own, or the one box of a body, takes a new size in
  // place (pieces and units grow and shrink as they appear); other solids reshape the body.
  if (!rebuild && reshaped && !c.ownObject()) {
    const Vec3 oldSize = c.size, oldScale = c.scale;
    c.size = size;
    c.scale = scale;
    if (center != c.center || c.owner->shapeDirty || !space.ResizeBody(*c.owner)) {
      c.size = oldSize;
      c.scale = oldScale;
      rebuild = true;
    } else {
      reshaped = false;
    }
  }
  if (rebuild) {
    Unbind(c);
    Bind(c, world);
    return;
  }
  if (reshaped) {
    c.center = center;
    c.size = size;
    c.scale = scale;
    c.objectPosition = t.position();
    c.objectRotation = t.rotation();
    space.ResizeObject(c, t.TransformPoint(c.center), c.objectRotation);
  }
  if (settings && (col.friction() != c.friction || col.bounciness() != c.bounciness)) {
    c.friction = col.friction();
    c.bounciness = col.bounciness();
    if (c.ownObject()) space.SetObjectMaterial(c);
    else Reshape(*c.owner);
  }
  const Vec3 p = t.position();
  const Quat q = t.rotation();
  if (p == c.objectPosition && q == c.objectRotation) return;
  c.objectPosition = p;
  c.objectRotation = q;
  if (c.ownObject()) {
    space.PlaceObject(c, t.TransformPoint(c.center), q);
    return;
  }
  // A solid moved with its body needs nothing; one moved against it reshapes the body.
  Transform& bt = c.owner->body->transform();
  Quat inv = glm::inverse(bt.rotation());
  Vec3 lp = math::Rotate(inv, t.TransformPoint(c.center) - bt.position());
  Quat lq = glm::normalize(inv * q);
  if (Near(lp, c.localPosition) && Near(lq, c.localRotation)) return;
  c.localPosition = lp;
  c.localRotation = lq;
  Reshape(*c.owner);
}

// Settings are read before the colliders, so that triggers of a body that turned kinematic
// (or back) are rebuilt with their new kind in the same step.
void PhysicsWorld::Impl::CheckBodySettings(BodyProxy& b) {
  // The body tells its proxy of every change and request, so a crowd's bodies that changed
  // nothing are not read at all.
  if (!b.settingsChanged) return;
  b.settingsChanged = false;
  const Rigidbody& rb = *b.body;
  if (!b.shapeDirty && rb.mass_ == b.mass && rb.drag_ == b.drag && rb.angularDrag_ == b.angularDrag &&
      rb.useGravity_ == b.useGravity && rb.isKinematic_ == b.isKinematic && rb.constraints_ == b.constraints)
    return;
  if (rb.isKinematic_ != b.isKinematic) {
    b.isKinematic = rb.isKinematic_;
    scratch.assign(b.colliders.begin(), b.colliders.end());
    for (ColliderProxy* c : scratch)
      if (c->isTrigger) Unbind(*c);
  }
  b.mass = rb.mass_;
  b.drag = rb.drag_;
  b.angularDrag = rb.angularDrag_;
  b.useGravity = rb.useGravity_;
  b.constraints = rb.constraints_;
  b.shapeDirty = true;
}

void PhysicsWorld::Impl::SyncBody(BodyProxy& b) {
  // Nothing in Bullet to place, nothing to build and nothing asked for (a crowd's kinematic
  // bodies): the body itself is not read again.
  if (!b.shapeDirty && !b.inWorld && !b.requested) return;
  Rigidbody& rb = *b.body;
  Transform& t = rb.transform();
  if (b.shapeDirty) {
    space.DestroyBody(b, &rb);
    b.position = t.position();
    b.rotation = t.rotation();
    space.BuildBody(b, rb, layers);
    rb.centerOfMass_ = b.centerOfMass;
    b.shapeDirty = false;
    Track(b);
  } else if (b.inWorld) {
    // (A kinematic body without solid colliders is nothing in Bullet: only its colliders move.)
    const Vec3 p = t.position();
    const Quat q = t.rotation();
    if (p != b.position || q != b.rotation) {
      b.position = p;
      b.rotation = q;
      space.TeleportBody(b);
    }
  }
  space.ApplyRequests(b, rb);
}

void PhysicsWorld::Impl::Track(BodyProxy& b) {
  if (b.inWorld && !b.watch.watched) b.body->transform().AddWatch(b.watch);
  else if (!b.inWorld) Unwatch(b.watch);
  const bool moves = b.inWorld && !b.isKinematic;
  auto at = std::find(moving.begin(), moving.end(), &b);
  if (moves && at == moving.end()) moving.push_back(&b);
  else if (!moves && at != moving.end()) moving.erase(at);
}

void PhysicsWorld::Impl::Sync(PhysicsWorld* world) {
  if (layersDirty) {
    for (auto& c : colliders) Unbind(*c);
    for (auto& b : bodies) Reshape(*b);
    layersDirty = false;
  }
  // Only a collider at or under a new body can have a new owner (the nearest body above
  // it): the bodies' own subtrees are looked at, not every collider (a crowd's enemies come
  // back from their pool all the time, each with a body).
  for (Rigidbody* rb : joinedBodies) ClaimColliders(rb->transform(), world);
  joinedBodies.clear();
  treeChanged = Transform::HierarchyVersion() != hierarchySeen;
  hierarchySeen = Transform::HierarchyVersion();
  // In list order, as a walk over all of them would go: what Bullet is given, and when,
  // stays the same.
  for (size_t i = 0; i < bodies.size(); ++i)
    if (bodyMarks[i] & physics::kSettingsChanged) CheckBodySettings(*bodies[i]);
  for (size_t i = 0; i < colliders.size(); ++i)
    if (const uint8_t why = colliderMarks[i]) {
      SyncCollider(*colliders[i], world, why);
      colliderMarks[i] = 0;
    }
  for (size_t i = 0; i < bodies.size(); ++i)
    if (bodyMarks[i]) {
      bodyMarks[i] = 0;
      SyncBody(*bodies[i]);
    }
}

void PhysicsWorld::Impl::WriteBack() {
  // In list order too: a body under another one is written after it whichever moved last.
  std::sort(moving.begin(), moving.end(),
            [](const BodyProxy* a, const BodyProxy* b) { return a->index() < b->index(); });
  for (BodyProxy* b : moving) {
    Vec3 p;
    Quat q;
    if (!space.ReadBody(*b, *b->body, p, q)) continue;
    Transform& t = b->body->transform();
    t.SetPositionAndRotation(p, q);
    // What the transform holds after the write, so that only game code's moves differ from it.
    b->position = t.position();
    b->rotation = t.rotation();
  }
}

// Components enabled before this world joined their engine register on its first step.
void PhysicsWorld::AdoptScene() {
  Engine* engine = Engine::Get();
  if (!engine) return;
  std::vector<Rigidbody*> bodies;
  std::vector<Collider*> colliders;
  engine->scene().FindObjectsOfType<Rigidbody>(bodies);
  engine->scene().FindObjectsOfType<Collider>(colliders);
  for (Rigidbody* rb : bodies)
    if (rb->isActiveAndEnabled()) Add(*rb);
  for (Collider* c : colliders)
    if (c->isActiveAndEnabled()) Add(*c);
}

void PhysicsWorld::OnPhysicsStep(float dt) {
  if (!impl_->adopted) {
    impl_->adopted = true;
    AdoptScene();
  }
  impl_->Sync(this);
  impl_->space.Step(dt);
  impl_->WriteBack();
  impl_->pairs.EndStep();
  impl_->pairs.Dispatch();
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, bool includeTriggers,
                                                uint32_t layerMask) {
  impl_->Sync(this);
  return impl_->space.Raycast(origin, direction, maxDistance, includeTriggers, layerMask);
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                   bool includeTriggers, uint32_t layerMask) {
  return impl_->space.SphereCast(origin, radius, direction, maxDistance, includeTriggers, layerMask);
}

void PhysicsWorld::SyncTransforms() { impl_->Sync(this); }

bool PhysicsWorld::CheckSphere(Vec3 center, float radius, uint32_t layerMask, bool includeTriggers) {
  return impl_->space.CheckSphere(center, radius, includeTriggers, layerMask);
}

Vec3 PhysicsWorld::MoveAndSlide(Vec3 center, float radius, Vec3 motion, uint32_t layerMask) {
  // The gap kept to surfaces: a sweep that starts touching would stop at once, so sliding
  // along a wall needs the sphere to stand just off it.
  constexpr float kSkin = 0.01f;
  constexpr int kSlides = 4;
  Vec3 at = center;
  Vec3 left = motion;
  for (int i = 0; i < kSlides; ++i) {
    const float length = glm::length(left);
    if (!(length > 1e-6f)) break;
    const Vec3 dir = left / length;
    auto hit = impl_->space.SphereCast(at, radius, dir, length, false, layerMask);
    // Moves keep the sphere a skin off every surface, so a hit at once means it starts inside
    // a collider (placed there): it may walk out of that one.
    if (hit && hit->distance < kSkin * 0.25f)
      hit = impl_->space.SphereCast(at, radius, dir, length, false, layerMask, true);
    // A surface the move leaves (touched from behind) does not hold it back.
    if (!hit || glm::dot(hit->normal, dir) >= 0) {
      at += left;
      break;
    }
    // Up to the surface, then back off along its normal: the gap stays a skin however
    // slanted the move.
    at += dir * hit->distance + hit->normal * kSkin;
    left = dir * (length - hit->distance);
    left -= hit->normal * glm::dot(left, hit->normal);
  }
  return at;
}

void PhysicsWorld::OnSceneUnloading(Scene&) {
  impl_->unloading = true;
  impl_->pairs.Clear();
}

void PhysicsWorld::OnSceneLoaded(Scene&) { impl_->unloading = false; }

}  // namespace hx
