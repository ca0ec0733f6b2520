// CrowdBroadphase: Bullet's two-tree broadphase with a third kind of set for crowds. A crowd
// is every trigger with one group and mask that rule out its own kind (the enemies' layer
// ignores itself): its members can never pair with each other, so they need no tree among
// themselves. In a tree, each moving member's re-insertion walks down through all the others
// piled around the courier, and a pile of thousands makes the tree deep: the cost grew faster
// than the crowd. Here each crowd is a uniform grid of square cells over x and z, hashed into
// a fixed table, with each member listed in the one cell that holds the middle of its padded
// box: a move is a constant-time change of list. A moving member queries only Bullet's trees
// and the crowds it can meet; everything else queries the crowds' cells under its box besides
// Bullet's own two trees. Objects whose layer meets no layer (walls that only queries look at)
// make no pairs at all: they sit in a tree of their own that no pair search walks and that
// ray casts, sweeps and box queries do. Pairs, their clean-up and ray casts work as in the
// base class. Internal to engine/physics (the Bullet side).
#pragma once

#include <btBulletCollisionCommon.h>

#include <vector>

#include "engine/physics/CollisionFilter.h"

namespace hx::physics {

class CrowdBroadphase : public btDbvtBroadphase {
 public:
  // Width of a crowd's grid cell, and the cells of its table. A member whose padded box is
  // wider than a cell is kept in a short list of its own that every query walks.
  static constexpr btScalar kCell = btScalar(kCrowdCell);
  static constexpr int kBuckets = 4096;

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

  // Members of crowds now, and those kept outside the cells for their size (tests).
  int crowdMembers() const;
  int oversizedMembers() const;

  struct Member;
  struct Crowd;

 private:
  // The crowd of this group and mask, made when `make`; nullptr for anything that is no
  // crowd (solids, triggers that meet their own kind) or past the few crowds kept apart.
  Crowd* CrowdOf(int group, int mask, bool make);
  // Pairs of the proxy with everything it can meet outside its own crowd.
  void Query(btDbvtProxy* p, const Crowd* own);

  std::vector<Crowd*> crowds_;
  btDbvt inert_;
  btAlignedObjectArray<const btDbvtNode*> rayStack_;
};

}  // namespace hx::physics
