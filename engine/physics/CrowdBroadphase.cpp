// Crowd members, and objects that meet nothing, are marked by stage numbers past Bullet's
// own, so the base class never takes them for one of its two trees; their moves follow the base class's padded-box
// rules (a box re-inserted only once it leaves its padding, padded ahead of its motion), with a wider padding.
#include "engine/physics/CrowdBroadphase.h"

#include "engine/physics/CollisionFilter.h"

namespace hx::physics {
namespace {

constexpr int kCrowdStage = btDbvtBroadphase::STAGECOUNT + 1;
constexpr int kInertStage = btDbvtBroadphase::STAGECOUNT + 2;
constexpr size_t kMaxCrowds = 8;
// Padding of a moving member's box. Far more than Bullet's own 5 cm: members never pair
// with each other, so a padded box only adds candidates against the few other things
// near it, while each re-insertion into a tree of thousands piled on one spot is costly.
constexpr btScalar kMargin = btScalar(0.75);

// Adds each pair the tree walk finds, as the base class does.
struct PairAdder : btDbvt::ICollide {
  explicit PairAdder(btOverlappingPairCache* cache) : pairs(cache) {}
  void Process(const btDbvtNode* a, const btDbvtNode* b) override {
    if (a == b) return;
    auto* pa = static_cast<btDbvtProxy*>(a->data);
    auto* pb = static_cast<btDbvtProxy*>(b->data);
    if (pa > pb) std::swap(pa, pb);
    pairs->addOverlappingPair(pa, pb);
  }
  btOverlappingPairCache* pairs;
};

struct RayLeaves : btDbvt::ICollide {
  explicit RayLeaves(btBroadphaseRayCallback& c) : callback(c) {}
  void Process(const btDbvtNode* leaf) override { callback.process(static_cast<btBroadphaseProxy*>(leaf->data)); }
  btBroadphaseRayCallback& callback;
};

struct BoxLeaves : btDbvt::ICollide {
  explicit BoxLeaves(btBroadphaseAabbCallback& c) : callback(c) {}
  void Process(const btDbvtNode* leaf) override { callback.process(static_cast<btBroadphaseProxy*>(leaf->data)); }
  btBroadphaseAabbCallback& callback;
};

bool SameVolume(const btDbvtVolume& a, const btDbvtVolume& b) { return a.Mins() == b.Mins() && a.Maxs() == b.Maxs(); }

}  // namespace

CrowdBroadphase::CrowdBroadphase() = default;

CrowdBroadphase::~CrowdBroadphase() {
  for (Crowd* c : crowds_) {
    c->~Crowd();
    btAlignedFree(c);
  }
}

CrowdBroadphase::Crowd* CrowdBroadphase::CrowdOf(int group, int mask, bool make) {
  if (!(group & kTriggerKinds) || GroupsMeet(group, mask, group, mask)) return nullptr;
  for (Crowd* c : crowds_)
    if (c->group == group && c->mask == mask) return c;
  if (!make || crowds_.size() >= kMaxCrowds) return nullptr;
  // btDbvt wants 16-byte alignment.
  auto* c = new (btAlignedAlloc(sizeof(Crowd), 16)) Crowd{group, mask, {}};
  crowds_.push_back(c);
  return c;
}

CrowdBroadphase::Crowd* CrowdBroadphase::CrowdOf(const btDbvtProxy* p) {
  if (p->stage != kCrowdStage) return nullptr;
  return CrowdOf(p->m_collisionFilterGroup, p->m_collisionFilterMask, false);
}

int CrowdBroadphase::crowdMembers() const {
  int n = 0;
  for (const Crowd* c : crowds_) n += c->tree.m_leaves;
  return n;
}

void CrowdBroadphase::Query(btDbvtProxy* p, const Crowd* own) {
  PairAdder adder(m_paircache);
  m_needcleanup = true;
  if (own) {
    // Bullet's two trees hold everything that is no crowd.
    m_sets[1].collideTTpersistentStack(m_sets[1].m_root, p->leaf, adder);
    m_sets[0].collideTTpersistentStack(m_sets[0].m_root, p->leaf, adder);
  }
  for (Crowd* c : crowds_) {
    if (c == own || !GroupsMeet(p->m_collisionFilterGroup, p->m_collisionFilterMask, c->group, c->mask)) continue;
    c->tree.collideTTpersistentStack(c->tree.m_root, p->leaf, adder);
  }
}

btBroadphaseProxy* CrowdBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                void* userPtr, int group, int mask, btDispatcher* dispatcher) {
  if ((mask & kLayerBits) == 0 || (mask & kKindMask) == 0) {
    auto* p = new (btAlignedAlloc(sizeof(btDbvtProxy), 16)) btDbvtProxy(aabbMin, aabbMax, userPtr, group, mask);
    p->stage = kInertStage;
    p->m_uniqueId = ++m_gid;
    p->leaf = inert_.insert(btDbvtVolume::FromMM(aabbMin, aabbMax), p);
    return p;
  }
  Crowd* crowd = CrowdOf(group, mask, true);
  if (!crowd) {
    auto* p = static_cast<btDbvtProxy*>(
        btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher));
    Query(p, nullptr);
    return p;
  }
  auto* p = new (btAlignedAlloc(sizeof(btDbvtProxy), 16)) btDbvtProxy(aabbMin, aabbMax, userPtr, group, mask);
  btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
  p->stage = kCrowdStage;
  p->m_uniqueId = ++m_gid;
  p->leaf = crowd->tree.insert(box, p);
  Query(p, crowd);
  return p;
}

void CrowdBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  auto* p = static_cast<btDbvtProxy*>(proxy);
  if (p->stage == kInertStage) {
    inert_.remove(p->leaf);
    btAlignedFree(p);
    return;
  }
  Crowd* crowd = CrowdOf(p);
  if (!crowd) {
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
    return;
  }
  crowd->tree.remove(p->leaf);
  m_paircache->removeOverlappingPairsContainingProxy(p, dispatcher);
  btAlignedFree(p);
  m_needcleanup = true;
}

void CrowdBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher* dispatcher) {
  auto* p = static_cast<btDbvtProxy*>(proxy);
  if (p->stage == kInertStage) {
    btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
    inert_.update(p->leaf, box);
    p->m_aabbMin = aabbMin;
    p->m_aabbMax = aabbMax;
    return;
  }
  Crowd* crowd = CrowdOf(p);
  if (!crowd) {
    // Whenever the base class re-inserted the box it paired it with its own two trees; the
    // crowds are asked then too.
    const btDbvtNode* leaf = p->leaf;
    const btDbvtVolume before = leaf->volume;
    const int stage = p->stage;
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
    if (p->leaf != leaf || p->stage != stage || !SameVolume(p->leaf->volume, before)) Query(p, nullptr);
    return;
  }
  btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
  if (SameVolume(box, p->leaf->volume)) return;
  bool moved = true;
  if (Intersect(p->leaf->volume, box)) {
    const btVector3 delta = aabbMin - p->m_aabbMin;
    btVector3 velocity((p->m_aabbMax - p->m_aabbMin) / 2 * m_prediction);
    for (int i = 0; i < 3; ++i)
      if (delta[i] < 0) velocity[i] = -velocity[i];
    moved = crowd->tree.update(p->leaf, box, velocity, kMargin);
  } else {
    crowd->tree.update(p->leaf, box);
  }
  p->m_aabbMin = aabbMin;
  p->m_aabbMax = aabbMax;
  if (moved) Query(p, crowd);
}

void CrowdBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
                              const btVector3& aabbMin, const btVector3& aabbMax) {
  btDbvtBroadphase::rayTest(rayFrom, rayTo, callback, aabbMin, aabbMax);
  RayLeaves leaves(callback);
  for (Crowd* c : crowds_)
    c->tree.rayTestInternal(c->tree.m_root, rayFrom, rayTo, callback.m_rayDirectionInverse, callback.m_signs,
                            callback.m_lambda_max, aabbMin, aabbMax, rayStack_, leaves);
  inert_.rayTestInternal(inert_.m_root, rayFrom, rayTo, callback.m_rayDirectionInverse, callback.m_signs,
                         callback.m_lambda_max, aabbMin, aabbMax, rayStack_, leaves);
}

void CrowdBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
  btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
  BoxLeaves leaves(callback);
  const btDbvtVolume bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);
  for (Crowd* c : crowds_) c->tree.collideTV(c->tree.m_root, bounds, leaves);
  inert_.collideTV(inert_.m_root, bounds, leaves);
}

void CrowdBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  for (Crowd* c : crowds_) c->tree.optimizeIncremental(1 + (c->tree.m_leaves * m_dupdates) / 100);
  btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

}  // namespace hx::physics
