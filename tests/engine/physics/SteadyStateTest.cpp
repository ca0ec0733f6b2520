// Physics in steady play costs no heap traffic and no contact manifolds where none are
// needed: Bullet's blocks come back from the pool, trigger pairs of plain boxes are judged
// without a manifold (and standing ones not at all until something moves), and a collider
// whose scale animates is resized in place, with its overlaps still exact.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/physics/BulletPool.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace hx::test {
namespace {

using physics::BulletPool;

TEST(BulletPool, FreedBlocksComeBackForTheirSizeAndLargeOnesGoToTheHeap) {
  void* a = BulletPool::Allocate(40);
  void* b = BulletPool::Allocate(40);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(a, b);
  const uint64_t heap = BulletPool::heapBlocks();
  BulletPool::Free(a);
  void* again = BulletPool::Allocate(33);
  EXPECT_EQ(again, a) << "same 16-byte class: the freed block again";
  EXPECT_EQ(BulletPool::heapBlocks(), heap);
  BulletPool::Free(b);
  void* other = BulletPool::Allocate(200);
  EXPECT_NE(other, b) << "another class does not take it";
  EXPECT_EQ(BulletPool::Allocate(48), b);
  for (size_t size : {size_t(0), size_t(1), size_t(1024), size_t(1025), size_t(100000)}) {
    auto* p = static_cast<unsigned char*>(BulletPool::Allocate(size));
    ASSERT_NE(p, nullptr) << size;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u) << size;
    for (size_t i = 0; i < size; ++i) p[i] = 0xAB;  // all of it is usable
    BulletPool::Free(p);
  }
  BulletPool::Free(other);
  BulletPool::Free(b);
  BulletPool::Free(again);
  BulletPool::Free(nullptr);
}

// A class that runs dry asks the heap once for a run of blocks, so the next few of that size
// (a body or two more than ever before, in the middle of play) come without the heap.
TEST(BulletPool, AClassThatRunsDryTakesARunOfBlocksAtOnce) {
  for (size_t size : {size_t(40), size_t(700), size_t(1000)}) {
    SCOPED_TRACE(size);
    std::vector<unsigned char*> taken;
    const uint64_t start = BulletPool::heapBlocks();
    while (BulletPool::heapBlocks() == start)  // what the class still holds, then a new run
      taken.push_back(static_cast<unsigned char*>(BulletPool::Allocate(size)));
    const uint64_t afterRun = BulletPool::heapBlocks();
    for (int i = 0; i < 3; ++i) taken.push_back(static_cast<unsigned char*>(BulletPool::Allocate(size)));
    EXPECT_EQ(BulletPool::heapBlocks(), afterRun) << "the run's other blocks";
    for (unsigned char* p : taken) {
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
      std::memset(p, 0xCD, size);  // all of each is usable, and no two overlap (checked below)
    }
    std::sort(taken.begin(), taken.end());
    for (size_t i = 1; i < taken.size(); ++i) EXPECT_GE(taken[i] - taken[i - 1], static_cast<std::ptrdiff_t>(size));
    for (unsigned char* p : taken) BulletPool::Free(p);
  }
}

TEST_F(PhysicsTest, TriggersComingAndGoingReuseBulletsMemory) {
  Ground();
  GameObject* walker = Walker("walker", Vec3(0), 0);
  std::vector<GameObject*> zones;
  auto round = [&] {
    for (int i = 0; i < 40; ++i) zones.push_back(Trigger("zone", Vec3(float(i % 8) * 0.5f, 0, float(i / 8) * 0.5f)));
    Run(3);
    for (GameObject* z : zones) Destroy(z);
    zones.clear();
    Run(3);
  };
  round();
  round();
  const uint64_t heap = BulletPool::heapBlocks();
  for (int i = 0; i < 20; ++i) round();
  EXPECT_EQ(BulletPool::heapBlocks(), heap) << "objects, shapes, proxies and tree nodes were all reused";
  EXPECT_GT(walker->GetComponent<Probe>()->enters, 20) << "and the zones were really there";
}

TEST_F(PhysicsTest, StandingTriggerOverlapsNeedNoContactManifold) {
  // A pile of zones on one spot, a walker standing in them, another walking past.
  for (int i = 0; i < 12; ++i) Trigger("zone", Vec3(0.1f * float(i), 0, 0));
  GameObject* stander = Walker("stander", Vec3(0.3f, 0, 0), 0);
  Walker("passer", Vec3(-6, 0, 3), 3);
  Run(5);
  // Static triggers never meet each other: the stander's twelve pairs are all there is.
  EXPECT_EQ(stander->GetComponent<Probe>()->enters, 12);
  EXPECT_EQ(world.touchingPairCount(), 12u);
  EXPECT_EQ(world.contactManifoldCount(), 0);
  Run(200);  // the passer crosses and leaves; the stander stays
  EXPECT_EQ(stander->GetComponent<Probe>()->enters, 12);
  EXPECT_EQ(stander->GetComponent<Probe>()->exits, 0);
  EXPECT_EQ(world.contactManifoldCount(), 0);
  // Moving after a long stand is seen at once.
  stander->transform().SetPosition(Vec3(0.3f, 0, 5));
  Run(1);
  EXPECT_EQ(stander->GetComponent<Probe>()->exits, 12);
  EXPECT_EQ(world.touchingPairCount(), 0u);
}

TEST_F(PhysicsTest, AThrongOfNewTriggerPairsTakesNoBlockPerPair) {
  // More pairs at once than Bullet's own pool of per-pair objects holds (4,096), and than
  // the pair cache was first made room for (8,192).
  constexpr int kZones = 9000;
  for (int i = 0; i < kZones; ++i) Trigger("zone", Vec3(0.0001f * float(i), 0, 5));
  GameObject* walker = Walker("walker", Vec3(0), 0);
  Run(2);
  ASSERT_EQ(walker->GetComponent<Probe>()->enters, 0);
  const uint64_t asked = BulletPool::requests(), heap = BulletPool::heapBlocks();
  walker->transform().SetPosition(Vec3(0, 0, 5));
  Run(1);
  EXPECT_EQ(walker->GetComponent<Probe>()->enters, kZones);
  EXPECT_EQ(world.contactManifoldCount(), 0);
  EXPECT_LT(BulletPool::requests() - asked, 100u) << "no block per pair";
  // The pair cache had room made as the zones joined (growing it is three arrays a
  // doubling); only the tree walk's stack may grow, the first time it goes this deep.
  EXPECT_LE(BulletPool::heapBlocks() - heap, 1u);
}

// The growing box is either a trigger of its own or the one solid box of a kinematic body
// (a unit popping up); both are resized where they are.
class ScaleTable : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ScaleTable, ABoxWhoseScaleAnimatesIsResizedInPlaceAndStaysExact) {
  const bool body = GetParam();
  GameObject* zone = body ? Walker("zone", Vec3(0), 0) : Trigger("zone", Vec3(0));
  GameObject* stander = body ? Trigger("stander", Vec3(1.2f, 0, 0)) : Walker("stander", Vec3(1.2f, 0, 0), 0);
  Run(2);
  // Grows from 1 to 3 in steps of 0.02: the unit walker 1.2 m away is touched once the
  // zone's half size reaches 0.7, at a scale of 1.4.
  const uint64_t asked = BulletPool::requests();
  float enteredAt = 0;
  for (int i = 1; i <= 100; ++i) {
    const float s = 1.0f + 0.02f * float(i);
    zone->transform().SetLocalScale(Vec3(s));
    Run(1);
    if (!enteredAt && stander->GetComponent<Probe>()->enters) enteredAt = s;
  }
  EXPECT_NEAR(enteredAt, 1.4f, 0.021f);
  // A rebuild would ask for an object, a shape, a proxy and a tree node at every step; the
  // few asks left are the new pair's bookkeeping.
  EXPECT_LT(BulletPool::requests() - asked, 10u) << "a new size rebuilds nothing";
  // Shrinking back leaves at the same size.
  float leftAt = 0;
  for (int i = 1; i <= 100; ++i) {
    const float s = 3.0f - 0.02f * float(i);
    zone->transform().SetLocalScale(Vec3(s));
    Run(1);
    if (!leftAt && stander->GetComponent<Probe>()->exits) leftAt = s;
  }
  EXPECT_NEAR(leftAt, 1.4f, 0.021f);
  EXPECT_EQ(stander->GetComponent<Probe>()->enters, 1);
}

INSTANTIATE_TEST_SUITE_P(Boxes, ScaleTable, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "BodyBox" : "Trigger"; });

}  // namespace
}  // namespace hx::test

namespace hx::test {
namespace {

// Triggers on a layer that ignores itself form a crowd with a tree of its own: they still
// meet everything else exactly (a walker through the pile, members of another crowd whose
// layer they meet), never each other, and ray casts still find them.
TEST_F(PhysicsTest, ACrowdOnALayerThatIgnoresItselfMeetsEverythingButItself) {
  constexpr int kRed = 5, kBlue = 6;
  world.IgnoreLayerCollision(kRed, kRed);
  world.IgnoreLayerCollision(kBlue, kBlue);
  // Kinematic triggers: by kind they would meet each other, only the layers keep them apart.
  auto member = [&](const char* name, int layer, Vec3 at) {
    GameObject* go = Trigger(name, at);
    go->GetComponent<BoxCollider>()->SetLayer(layer);
    Body(go, true);
    return go;
  };
  // Forty red members piled on one spot, drifting; two blue ones standing in the pile.
  std::vector<GameObject*> reds;
  for (int i = 0; i < 40; ++i) {
    GameObject* r = member("red", kRed, Vec3(0.01f * float(i), 0, 0));
    r->AddComponent<Mover>()->velocity = Vec3(0, 0, 0.05f * float(i % 3));
    reds.push_back(r);
  }
  GameObject* blueA = member("blueA", kBlue, Vec3(0.2f, 0, 0));
  GameObject* blueB = member("blueB", kBlue, Vec3(0.3f, 0, 0));
  GameObject* walker = Walker("walker", Vec3(-5, 0, 0), 4);
  Run(100);  // the walker crosses the pile and leaves it behind
  Probe* w = walker->GetComponent<Probe>();
  EXPECT_EQ(w->enters, 42) << "every member of both crowds met the walker";
  EXPECT_EQ(w->exits, 42);
  for (GameObject* r : reds) {
    Probe* p = r->GetComponent<Probe>();
    // The walker, and both blue members (blue meets red), and no red one.
    EXPECT_EQ(p->enters, 3) << "red enters";
  }
  EXPECT_EQ(blueA->GetComponent<Probe>()->enters, 41) << "the walker and the forty reds, not blueB";
  EXPECT_EQ(blueB->GetComponent<Probe>()->enters, 41);
  for (const std::string& line : Contacts()) {
    EXPECT_EQ(line.find("red enter red"), std::string::npos) << line;
    EXPECT_EQ(line.find("blueA enter blueB"), std::string::npos) << line;
  }
  // A ray down through the pile finds a member of it.
  auto hit = world.Raycast(Vec3(0.2f, 5, 0.0f), Vec3(0, -1, 0), 10, true, 1u << kRed);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->gameObject().name(), "red");
  EXPECT_FALSE(world.Raycast(Vec3(0.2f, 5, 0.0f), Vec3(0, -1, 0), 10, false, 1u << kRed).has_value())
      << "triggers are left out when asked";
}

}  // namespace
}  // namespace hx::test
