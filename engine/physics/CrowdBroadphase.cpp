// Crowd members, and objects that meet nothing, are marked by stage numbers past Bullet's
// own, so the base class never takes them for one of its two trees. A member's padded box
// follows the base class's rules (taken anew only once the box leaves it, padded ahead of its
// motion), with a wider padding; it is kept in a tree node of its own that belongs to no
// tree, because the base class's pair clean-up reads every proxy's leaf box.
#include "engine/physics/CrowdBroadphase.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/physics/CollisionFilter.h"

namespace hx::physics {

struct CrowdBroadphase::Member : btDbvtProxy {
  Member(const btVector3& aabbMin, const btVector3& aabbMax, void* userPtr, int group, int mask, Crowd* c)
      : btDbvtProxy(aabbMin, aabbMax, userPtr, group, mask), crowd(c) {
    node.parent = nullptr;
    node.childs[1] = nullptr;  // a leaf
    node.data = this;
    leaf = &node;
  }
  btDbvtNode node;  // the padded box
  Crowd* crowd;
  Member* next = nullptr;
  Member* prev = nullptr;
  int cx = 0, cz = 0;  // the cell holding the box's middle
  int bucket = -1;     // its slot in the table; -1: the oversized list
};

struct CrowdBroadphase::Crowd {
  int group, mask;
  std::vector<Member*> heads = std::vector<Member*>(kBuckets, nullptr);
  Member* oversized = nullptr;
  int members = 0, oversizedCount = 0;
  // Half the widest listed member's box (x or z): a box reaches this far past its cell's
  // middle, so a query looks this much further out. Never shrinks; at most a cell.
  btScalar reach = 0;
};

namespace {

constexpr int kCrowdStage = btDbvtBroadphase::STAGECOUNT + 1;
constexpr int kInertStage = btDbvtBroadphase::STAGECOUNT + 2;
constexpr size_t kMaxCrowds = 8;
// Padding of a moving member's box across the ground. Far more than Bullet's own 5 cm:
// members never pair with each other, so a padded box only adds candidates against the few
// other things near it, while each new box is a new search of the trees. Up and down it is
// Bullet's own, with no lead for the motion: crowds walk over a floor, and a box padded down
// into it (float noise in the height reads as a move down) would pair every member with the
// floor, a pair judged again at every step the member moves.
constexpr btScalar kMargin = btScalar(0.75);
constexpr btScalar kMarginUp = btScalar(0.05);
// Cells far out are clamped to the edge of this range (the table is hashed, so they only
// share lists); NaN falls to the edge too.
constexpr btScalar kCellLimit = btScalar(1 << 24);

int CellOf(btScalar v) {
  const btScalar c = std::floor(v / CrowdBroadphase::kCell);
  if (!(c >= -kCellLimit)) return -static_cast<int>(kCellLimit);
  if (c > kCellLimit) return static_cast<int>(kCellLimit);
  return static_cast<int>(c);
}

int BucketOf(int cx, int cz) {
  const uint32_t h = static_cast<uint32_t>(cx) * 73856093u ^ static_cast<uint32_t>(cz) * 19349663u;
  return static_cast<int>(h & (CrowdBroadphase::kBuckets - 1));
}

// Adds each pair found, as the base class does.
struct PairAdder : btDbvt::ICollide {
  explicit PairAdder(btOverlappingPairCache* cache) : pairs(cache) {}
  void Process(const btDbvtNode* a, const btDbvtNode* b) override {
    if (a == b) return;
    Add(static_cast<btDbvtProxy*>(a->data), static_cast<btDbvtProxy*>(b->data));
  }
  void Add(btBroadphaseProxy* pa, btBroadphaseProxy* pb) {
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

// Into the list its box belongs to: the cell of its middle, or the oversized list.
void Link(CrowdBroadphase::Crowd& c, CrowdBroadphase::Member& m) {
  const btVector3 half = m.node.volume.Extents();
  const btScalar wide = std::max(half.x(), half.z());
  CrowdBroadphase::Member** head;
  if (!(wide <= CrowdBroadphase::kCell)) {
    m.bucket = -1;
    head = &c.oversized;
    ++c.oversizedCount;
  } else {
    const btVector3 middle = m.node.volume.Center();
    m.cx = CellOf(middle.x());
    m.cz = CellOf(middle.z());
    m.bucket = BucketOf(m.cx, m.cz);
    head = &c.heads[static_cast<size_t>(m.bucket)];
    c.reach = std::max(c.reach, wide);
  }
  m.prev = nullptr;
  m.next = *head;
  if (*head) (*head)->prev = &m;
  *head = &m;
}

void Unlink(CrowdBroadphase::Crowd& c, CrowdBroadphase::Member& m) {
  CrowdBroadphase::Member** head = m.bucket < 0 ? &c.oversized : &c.heads[static_cast<size_t>(m.bucket)];
  if (m.prev) m.prev->next = m.next;
  else *head = m.next;
  if (m.next) m.next->prev = m.prev;
  if (m.bucket < 0) --c.oversizedCount;
  m.next = m.prev = nullptr;
}

// Calls f(member) once for each member whose padded box overlaps `box`.
template <class F>
void Visit(const CrowdBroadphase::Crowd& c, const btDbvtVolume& box, F&& f) {
  for (CrowdBroadphase::Member* m = c.oversized; m; m = m->next)
    if (Intersect(m->node.volume, box)) f(*m);
  if (c.members == c.oversizedCount) return;
  const int x0 = CellOf(box.Mins().x() - c.reach), x1 = CellOf(box.Maxs().x() + c.reach);
  const int z0 = CellOf(box.Mins().z() - c.reach), z1 = CellOf(box.Maxs().z() + c.reach);
  const int64_t cells = (int64_t(x1) - x0 + 1) * (int64_t(z1) - z0 + 1);
  if (cells >= CrowdBroadphase::kBuckets) {
    // A box over more cells than the table has slots: every list once.
    for (CrowdBroadphase::Member* head : c.heads)
      for (CrowdBroadphase::Member* m = head; m; m = m->next)
        if (Intersect(m->node.volume, box)) f(*m);
    return;
  }
  // Lists are shared by cells far apart; each member is taken only at its own cell, which
  // the range holds once.
  for (int x = x0; x <= x1; ++x)
    for (int z = z0; z <= z1; ++z)
      for (CrowdBroadphase::Member* m = c.heads[static_cast<size_t>(BucketOf(x, z))]; m; m = m->next)
        if (m->cx == x && m->cz == z && Intersect(m->node.volume, box)) f(*m);
}

}  // namespace

CrowdBroadphase::CrowdBroadphase() = default;

CrowdBroadphase::~CrowdBroadphase() {
  for (Crowd* c : crowds_) delete c;
}

CrowdBroadphase::Crowd* CrowdBroadphase::CrowdOf(int group, int mask, bool make) {
  if (!(group & kTriggerKinds) || GroupsMeet(group, mask, group, mask)) return nullptr;
  for (Crowd* c : crowds_)
    if (c->group == group && c->mask == mask) return c;
  if (!make || crowds_.size() >= kMaxCrowds) return nullptr;
  crowds_.push_back(new Crowd{group, mask});
  return crowds_.back();
}

int CrowdBroadphase::crowdMembers() const {
  int n = 0;
  for (const Crowd* c : crowds_) n += c->members;
  return n;
}

int CrowdBroadphase::oversizedMembers() const {
  int n = 0;
  for (const Crowd* c : crowds_) n += c->oversizedCount;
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
    Visit(*c, p->leaf->volume, [&](Member& m) { adder.Add(p, &m); });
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
  auto* m = new (btAlignedAlloc(sizeof(Member), 16)) Member(aabbMin, aabbMax, userPtr, group, mask, crowd);
  m->node.volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
  m->stage = kCrowdStage;
  m->m_uniqueId = ++m_gid;
  Link(*crowd, *m);
  ++crowd->members;
  Query(m, crowd);
  return m;
}

void CrowdBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  auto* p = static_cast<btDbvtProxy*>(proxy);
  if (p->stage == kInertStage) {
    inert_.remove(p->leaf);
    btAlignedFree(p);
    return;
  }
  if (p->stage != kCrowdStage) {
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
    return;
  }
  auto* m = static_cast<Member*>(p);
  Unlink(*m->crowd, *m);
  --m->crowd->members;
  m_paircache->removeOverlappingPairsContainingProxy(m, dispatcher);
  m->~Member();
  btAlignedFree(m);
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
  if (p->stage != kCrowdStage) {
    // Whenever the base class re-inserted the box it paired it with its own two trees; the
    // crowds are asked then too.
    const btDbvtNode* leaf = p->leaf;
    const btDbvtVolume before = leaf->volume;
    const int stage = p->stage;
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
    if (p->leaf != leaf || p->stage != stage || !SameVolume(p->leaf->volume, before)) Query(p, nullptr);
    return;
  }
  auto* m = static_cast<Member*>(p);
  btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
  btDbvtVolume& padded = m->node.volume;
  if (SameVolume(box, padded)) return;
  const bool stays = padded.Contain(box);
  if (!stays) {
    if (Intersect(padded, box)) {
      // Moving: padded, and ahead of its motion across the ground.
      btVector3 velocity((m->m_aabbMax - m->m_aabbMin) / 2 * m_prediction);
      velocity.setY(0);
      const btVector3 delta = aabbMin - m->m_aabbMin;
      for (int i = 0; i < 3; i += 2)
        if (delta[i] < 0) velocity[i] = -velocity[i];
      box.Expand(btVector3(kMargin, kMarginUp, kMargin));
      box.SignedExpand(velocity);
    }
    padded = box;
  }
  m->m_aabbMin = aabbMin;
  m->m_aabbMax = aabbMax;
  if (stays) return;
  Crowd& crowd = *m->crowd;
  const btVector3 half = padded.Extents();
  const btVector3 middle = padded.Center();
  const bool listed = std::max(half.x(), half.z()) <= kCell;
  if (!listed || m->bucket < 0 || CellOf(middle.x()) != m->cx || CellOf(middle.z()) != m->cz) {
    Unlink(crowd, *m);
    Link(crowd, *m);
  } else {
    crowd.reach = std::max(crowd.reach, std::max(half.x(), half.z()));
  }
  Query(m, &crowd);
}

void CrowdBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
                              const btVector3& aabbMin, const btVector3& aabbMax) {
  btDbvtBroadphase::rayTest(rayFrom, rayTo, callback, aabbMin, aabbMax);
  // The members under the swept box, each then tested against the ray as a tree's leaf is.
  btVector3 lo = rayFrom, hi = rayFrom;
  lo.setMin(rayTo);
  hi.setMax(rayTo);
  const btDbvtVolume range = btDbvtVolume::FromMM(lo + aabbMin, hi + aabbMax);
  for (Crowd* c : crowds_)
    Visit(*c, range, [&](Member& m) {
      const btVector3 bounds[2] = {m.node.volume.Mins() - aabbMax, m.node.volume.Maxs() - aabbMin};
      btScalar tmin = 1;
      if (btRayAabb2(rayFrom, callback.m_rayDirectionInverse, callback.m_signs, bounds, tmin, 0, callback.m_lambda_max))
        callback.process(&m);
    });
  RayLeaves leaves(callback);
  inert_.rayTestInternal(inert_.m_root, rayFrom, rayTo, callback.m_rayDirectionInverse, callback.m_signs,
                         callback.m_lambda_max, aabbMin, aabbMax, rayStack_, leaves);
}

void CrowdBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
  btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
  const btDbvtVolume bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);
  for (Crowd* c : crowds_) Visit(*c, bounds, [&](Member& m) { callback.process(&m); });
  BoxLeaves leaves(callback);
  inert_.collideTV(inert_.m_root, bounds, leaves);
}

}  // namespace hx::physics
