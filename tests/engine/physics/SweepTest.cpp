// Swept spheres, sphere checks and sliding moves: how far a sphere's centre travels before it touches a
// collider (layers, triggers, range, turned boxes), and where a sliding move ends against
// walls met square, at a slant, in a corner, from inside, and on layers it ignores.
#include <cmath>

#include "tests/engine/physics/PhysicsFixture.h"

namespace hx::test {
namespace {

constexpr uint32_t kAll = PhysicsWorld::kAllLayers;
constexpr float kRadius = 0.5f;
// MoveAndSlide stops this short of a surface.
constexpr float kSkin = 0.01f;

struct SweepCase {
  const char* name;
  std::function<void(Scene&)> extra;  // beside the wall at x = 5 (1 wide, layer 2)
  Vec3 direction;
  float maxDistance;
  bool includeTriggers;
  uint32_t layers;
  const char* hit;  // null: nothing
  float distance;
  // Bullet rounds a box's edges by its collision margin (4 cm at most): an edge is met that
  // much later than the sharp box would be.
  float tolerance = 2e-3f;
};

class SweepTable : public PhysicsTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(SweepTable, StopsAtTheFirstColliderThatCounts) {
  const SweepCase& c = GetParam();
  Box("wall", Vec3(5, 0, 0))->GetComponent<BoxCollider>()->SetLayer(2);
  if (c.extra) c.extra(scene());
  Run(1);
  auto hit = world.SphereCast(Vec3(0), kRadius, c.direction, c.maxDistance, c.includeTriggers, c.layers);
  if (!c.hit) {
    EXPECT_FALSE(hit.has_value()) << c.name << ": hit " << hit->collider->gameObject().name();
    return;
  }
  ASSERT_TRUE(hit.has_value()) << c.name;
  EXPECT_EQ(hit->collider->gameObject().name(), c.hit) << c.name;
  EXPECT_NEAR(hit->distance, c.distance, c.tolerance) << c.name;
}

void AddTrigger(Scene& s) {
  GameObject* t = s.CreateObject("trigger");
  t->transform().SetPosition(Vec3(2, 0, 0));
  t->AddComponent<BoxCollider>()->SetIsTrigger(true);
}

const Vec3 kX(1, 0, 0);

INSTANTIATE_TEST_SUITE_P(
    Sweeps, SweepTable,
    ::testing::Values(
        // The wall's face is at 4.5; the sphere's front reaches it after 4.0.
        SweepCase{"square at a wall", nullptr, kX, 100, false, kAll, "wall", 4.0f},
        SweepCase{"direction of any length", nullptr, Vec3(9, 0, 0), 100, false, kAll, "wall", 4.0f},
        SweepCase{"too short", nullptr, kX, 3.9f, false, kAll, nullptr, 0},
        SweepCase{"nothing that way", nullptr, Vec3(0, 0, -1), 100, false, kAll, nullptr, 0},
        SweepCase{"layer masked out", nullptr, kX, 100, false, kAll & ~(1u << 2), nullptr, 0},
        SweepCase{"trigger skipped by default", AddTrigger, kX, 100, false, kAll, "wall", 4.0f},
        SweepCase{"trigger counted when asked", AddTrigger, kX, 100, true, kAll, "trigger", 1.0f},
        // A ray along y = 0.8 would pass above a box 1 high; the sphere's rim still clips it.
        SweepCase{"passing beside, rim touches",
                  [](Scene& s) { s.Find("wall")->transform().SetPosition(Vec3(5, 0, 0.8f)); }, kX, 100, false, kAll,
                  "wall", 5.0f - 0.5f - std::sqrt(0.25f - 0.09f), 0.025f},
        SweepCase{"passing wide of it", [](Scene& s) { s.Find("wall")->transform().SetPosition(Vec3(5, 0, 1.2f)); }, kX,
                  100, false, kAll, nullptr, 0},
        // Turned 45 degrees, the box's edge points at the sphere: it reaches 5 - sqrt(0.5).
        SweepCase{"turned box", [](Scene& s) { s.Find("wall")->transform().SetEulerAngles(Vec3(0, 45, 0)); }, kX, 100,
                  false, kAll, "wall", 5.0f - std::sqrt(0.5f) - 0.5f, 0.025f}),
    CaseName());

TEST_F(PhysicsTest, ZeroOrNegativeSweepsFindNothing) {
  Box("wall", Vec3(2, 0, 0));
  Run(1);
  EXPECT_FALSE(world.SphereCast(Vec3(0), 0, kX).has_value()) << "no radius";
  EXPECT_FALSE(world.SphereCast(Vec3(0), kRadius, Vec3(0)).has_value()) << "no direction";
  EXPECT_FALSE(world.SphereCast(Vec3(0), kRadius, kX, -1).has_value()) << "negative range";
}

TEST_F(PhysicsTest, CheckSphereFindsOverlapsOnly) {
  Box("wall", Vec3(2, 0, 0))->GetComponent<BoxCollider>()->SetLayer(1);
  Trigger("zone", Vec3(-2, 0, 0));
  EXPECT_FALSE(world.CheckSphere(Vec3(1.2f, 0, 0), kRadius)) << "not in the world before a step or a sync";
  world.SyncTransforms();
  EXPECT_TRUE(world.CheckSphere(Vec3(1.2f, 0, 0), kRadius)) << "reaching into the wall";
  EXPECT_FALSE(world.CheckSphere(Vec3(0.9f, 0, 0), kRadius)) << "a hand's width short of it";
  EXPECT_FALSE(world.CheckSphere(Vec3(1.2f, 0, 0), kRadius, ~(1u << 1))) << "its layer left out";
  EXPECT_TRUE(world.CheckSphere(Vec3(2, 0, 0), 0.1f)) << "wholly inside";
  EXPECT_FALSE(world.CheckSphere(Vec3(-1.2f, 0, 0), kRadius)) << "a trigger, by default";
  EXPECT_TRUE(world.CheckSphere(Vec3(-1.2f, 0, 0), kRadius, PhysicsWorld::kAllLayers, true)) << "a trigger, asked for";
}

// Walls on a layer that meets no layer make no pairs with anything passing through them,
// yet every query still finds them; let the layer meet again and contacts come back.
TEST_F(PhysicsTest, ALayerThatMeetsNothingIsStillSeenByQueries) {
  constexpr int kWalls = 5;
  for (int layer = 0; layer < PhysicsWorld::kLayerCount; ++layer) world.IgnoreLayerCollision(kWalls, layer);
  Box("wall", Vec3(3, 0, 0))->GetComponent<BoxCollider>()->SetLayer(kWalls);
  GameObject* walker = Walker("walker", Vec3(0, 0, 0), 5);
  walker->GetComponent<BoxCollider>()->SetIsTrigger(true);
  RunSeconds(1);  // through the wall and out
  EXPECT_EQ(walker->GetComponent<Probe>()->enters, 0);
  walker->GetComponent<Mover>()->velocity = Vec3(0);
  const uint32_t walls = 1u << kWalls;
  auto ray = world.Raycast(Vec3(0), kX, 100, false, walls);
  ASSERT_TRUE(ray.has_value());
  EXPECT_NEAR(ray->distance, 2.5f, 1e-3f);
  auto sweep = world.SphereCast(Vec3(0), kRadius, kX, 100, false, walls);
  ASSERT_TRUE(sweep.has_value());
  EXPECT_NEAR(sweep->distance, 2.0f, 2e-3f);
  EXPECT_TRUE(world.CheckSphere(Vec3(2.2f, 0, 0), kRadius, walls));
  EXPECT_TRUE(Near(world.MoveAndSlide(Vec3(0), kRadius, Vec3(4, 0, 0), walls), Vec3(2 - kSkin, 0, 0), 2e-3f));

  world.IgnoreLayerCollision(kWalls, 0, false);
  walker->transform().SetPosition(Vec3(0, 0, 0));
  walker->GetComponent<Mover>()->velocity = Vec3(5, 0, 0);
  RunSeconds(1);
  EXPECT_EQ(walker->GetComponent<Probe>()->enters, 1) << "the layer meets the walker's again";
}

struct SlideCase {
  const char* name;
  std::function<void(PhysicsTest&)> walls;
  Vec3 from;
  Vec3 motion;
  uint32_t layers;
  Vec3 expected;
};

class SlideTable : public PhysicsTest, public ::testing::WithParamInterface<SlideCase> {
 public:
  using PhysicsTest::Box;
};

TEST_P(SlideTable, EndsWhereTheWallsLetIt) {
  const SlideCase& c = GetParam();
  c.walls(*this);
  Run(1);
  const Vec3 at = world.MoveAndSlide(c.from, kRadius, c.motion, c.layers);
  EXPECT_TRUE(Near(at, c.expected, 2e-3f)) << c.name;
}

// A wall along z whose face toward -x is at x = 2 (layer 1).
void WallAtX2(PhysicsTest& t) {
  static_cast<SlideTable&>(t).Box("wall", Vec3(2.5f, 0, 0), Vec3(1, 2, 20))->GetComponent<BoxCollider>()->SetLayer(1);
}
// The same wall and a second one across it whose face toward -z is at z = 2.
void CornerAt2(PhysicsTest& t) {
  WallAtX2(t);
  static_cast<SlideTable&>(t).Box("cross", Vec3(0, 0, 2.5f), Vec3(20, 2, 1))->GetComponent<BoxCollider>()->SetLayer(1);
}

constexpr float kStop = 2 - kRadius - kSkin;

INSTANTIATE_TEST_SUITE_P(
    Slides, SlideTable,
    ::testing::Values(
        SlideCase{"free move", WallAtX2, Vec3(0), Vec3(0.5f, 0, 0.25f), kAll, Vec3(0.5f, 0, 0.25f)},
        SlideCase{"square into the wall stops at it", WallAtX2, Vec3(0), Vec3(3, 0, 0), kAll, Vec3(kStop, 0, 0)},
        SlideCase{"at a slant slides along it", WallAtX2, Vec3(0), Vec3(3, 0, 2), kAll, Vec3(kStop, 0, 2)},
        SlideCase{"touching already, slides on", WallAtX2, Vec3(kStop, 0, 0), Vec3(1, 0, 1), kAll, Vec3(kStop, 0, 1)},
        SlideCase{"walking away from it", WallAtX2, Vec3(kStop, 0, 0), Vec3(-1, 0, 0), kAll, Vec3(kStop - 1, 0, 0)},
        SlideCase{"into a corner stops in it", CornerAt2, Vec3(0), Vec3(3, 0, 3), kAll, Vec3(kStop, 0, kStop)},
        SlideCase{"a layer it ignores", WallAtX2, Vec3(0), Vec3(3, 0, 0), kAll & ~(1u << 1), Vec3(3, 0, 0)},
        SlideCase{"started inside, walks out", WallAtX2, Vec3(2.5f, 0, 0), Vec3(2, 0, 0), kAll, Vec3(4.5f, 0, 0)}),
    CaseName());

}  // namespace
}  // namespace hx::test
