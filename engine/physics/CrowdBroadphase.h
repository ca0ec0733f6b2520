// CrowdBroadphase: Bullet's two-tree broadphase with a third kind of tree for crowds. A
// crowd is every trigger with one group and mask that rule out its own kind (the enemies'
// layer ignores itself): its members can never pair with each other, yet in one shared tree
// each moving member's query walks all the others piled around the courier, only for the
// filter to throw those pairs away afterwards. Here each crowd has a tree of its own, a
// moving member queries only the trees of what it can meet, and everything else queries
// the crowd trees besides Bullet's own two. Objects whose layer meets no layer (walls that
// only queries look at) make no pairs at all: they sit in a tree of their own that no pair
// search walks and that ray casts, sweeps and box queries do. Pairs, their clean-up and
// ray casts work as in the base class. Internal to engine/physics (the Bullet side).
#pragma once

#include <btBulletCollisionCommon.h>

#include <vector>

namespace hx::physics {

class CrowdBroadphase : public btDbvtBroadphase {
 public:
  CrowdBroadphase();
  ~CrowdBroadphase() override;

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                 int group, int mask, btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
               const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;

  // Members of crowds now (tests).
  int crowdMembers() const;

 private:
  struct Crowd {
    int group, mask;
    btDbvt tree;
  };
  // The crowd of this group and mask, made when `make`; nullptr for anything that is no
  // crowd (solids, triggers that meet their own kind) or past the few crowds kept apart.
  Crowd* CrowdOf(int group, int mask, bool make);
  Crowd* CrowdOf(const btDbvtProxy* p);
  // Pairs of the leaf with everything it can meet outside its own tree.
  void Query(btDbvtProxy* p, const Crowd* own);

  std::vector<Crowd*> crowds_;
  btDbvt inert_;
  btAlignedObjectArray<const btDbvtNode*> rayStack_;
};

}  // namespace hx::physics
