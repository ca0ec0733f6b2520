// A step reads only the colliders whose transform moved or whose settings were written since
// the last one. Each change below is made between two steps in the ways game code makes them
// (through a parent, with reads and queries in between, off and on again within one frame)
// and must reach the next step exactly as a step reading everything would see it.
#include <functional>
#include <string>

#include "tests/engine/physics/PhysicsFixture.h"

namespace hx::test {
namespace {

// A trigger two levels down on a kinematic body (body <- arm <- trigger), a static wall and
// a spare object to move things under.
struct Rig {
  PhysicsWorld* world;
  GameObject* body;
  GameObject* arm;
  GameObject* trigger;
  GameObject* wall;
  GameObject* spare;
  BoxCollider& box() const { return *trigger->GetComponent<BoxCollider>(); }
};

struct ChangeCase {
  std::string name;
  float wallX;  // the trigger is a unit box at x = 0; the wall a unit box here
  std::function<void(Rig&)> change;
  int enters, exits;  // the trigger's callbacks over the steps after the change
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class ChangeTable : public PhysicsTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangeTable, TheNextStepSeesIt) {
  const ChangeCase& c = GetParam();
  Rig r{&world};
  r.body = scene().CreateObject("body");
  Body(r.body, true);
  r.arm = scene().CreateObject("arm", &r.body->transform());
  r.trigger = Box("trigger", Vec3(0), Vec3(1), &r.arm->transform());
  r.box().SetIsTrigger(true);
  Probe* probe = r.trigger->AddComponent<Probe>();
  r.wall = Box("wall", Vec3(c.wallX, 0, 0));
  r.spare = scene().CreateObject("spare");
  r.spare->transform().SetPosition(Vec3(0, 0, 30));
  world.IgnoreLayerCollision(0, 4);
  Run(3);
  const int entersBefore = probe->enters, exitsBefore = probe->exits;
  c.change(r);
  Run(3);
  EXPECT_EQ(probe->enters - entersBefore, c.enters);
  EXPECT_EQ(probe->exits - exitsBefore, c.exits);
}

// The wall 3 m out is out of reach; 0.5 m out it touches from the start.
constexpr float kFar = 3, kNear = 0.5f;

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangeTable,
    ::testing::Values(
        ChangeCase{"nothing", kNear, [](Rig&) {}, 0, 0},
        ChangeCase{"own move", kFar, [](Rig& r) { r.trigger->transform().SetLocalPosition(Vec3(2.5f, 0, 0)); }, 1, 0},
        ChangeCase{"body moved", kFar, [](Rig& r) { r.body->transform().SetPosition(Vec3(2.5f, 0, 0)); }, 1, 0},
        ChangeCase{"arm turned", kFar,
                   [](Rig& r) {
                     r.trigger->transform().SetLocalPosition(Vec3(-2.5f, 0, 0));
                     r.arm->transform().SetLocalEulerAngles(Vec3(0, 180, 0));
                   },
                   1, 0},
        // Reading the pose at once (the game's own code does) must not hide the move.
        ChangeCase{"body moved, then read", kFar,
                   [](Rig& r) {
                     r.body->transform().SetPosition(Vec3(2.5f, 0, 0));
                     EXPECT_NEAR(r.trigger->transform().position().x, 2.5f, 1e-5f);
                   },
                   1, 0},
        // A query reads everything as a step would; a move after it is seen as well.
        ChangeCase{"moved, queried, moved again", kFar,
                   [](Rig& r) {
                     r.body->transform().SetPosition(Vec3(0, 0, 10));
                     r.world->SyncTransforms();
                     r.body->transform().SetPosition(Vec3(2.5f, 0, 0));
                   },
                   1, 0},
        ChangeCase{"moved away and back in one frame", kNear,
                   [](Rig& r) {
                     r.body->transform().SetPosition(Vec3(0, 0, 10));
                     r.body->transform().SetPosition(Vec3(0));
                   },
                   0, 0},
        ChangeCase{"arm scaled", 1.8f, [](Rig& r) { r.arm->transform().SetLocalScale(Vec3(3)); }, 1, 0},
        // Under a plain object the trigger is static: two colliders without a body never meet.
        ChangeCase{"re-parented off the body", kNear,
                   [](Rig& r) { r.arm->transform().SetParent(&r.spare->transform(), false); }, 0, 1},
        ChangeCase{"re-parented under a moved object", kFar,
                   [](Rig& r) {
                     r.spare->transform().SetParent(&r.body->transform(), false);
                     r.spare->transform().SetLocalPosition(Vec3(2.5f, 0, 0));
                     r.trigger->transform().SetParent(&r.spare->transform(), false);
                   },
                   1, 0},
        ChangeCase{"off and on again, moved between", kFar,
                   [](Rig& r) {
                     r.box().SetEnabled(false);
                     r.body->transform().SetPosition(Vec3(2.5f, 0, 0));
                     r.box().SetEnabled(true);
                   },
                   1, 0},
        ChangeCase{"off and on again while touching", kNear,
                   [](Rig& r) {
                     r.box().SetEnabled(false);
                     r.box().SetEnabled(true);
                   },
                   1, 1},
        // Settings written while nothing moves.
        ChangeCase{"centre moved", kFar, [](Rig& r) { r.box().SetCenter(Vec3(2.5f, 0, 0)); }, 1, 0},
        ChangeCase{"size grown", 1.8f, [](Rig& r) { r.box().SetSize(Vec3(3)); }, 1, 0},
        ChangeCase{"layer ignored", kNear, [](Rig& r) { r.box().SetLayer(4); }, 0, 1},
        ChangeCase{"no longer a trigger", kNear, [](Rig& r) { r.box().SetIsTrigger(false); }, 0, 1},
        ChangeCase{"body removed", kNear, [](Rig& r) { Destroy(r.body->GetComponent<Rigidbody>()); }, 0, 1}),
    CaseName());

// A collider whose object goes while it is marked for the next step, and another one moved
// into the slot its removal frees, are both handled: the survivor's move is still seen.
TEST_F(PhysicsTest, RemovalKeepsTheOthersMarks) {
  Trigger("wall", Vec3(3, 0, 0));
  std::vector<GameObject*> walkers;
  for (int i = 0; i < 4; ++i) walkers.push_back(Walker("w" + std::to_string(i), Vec3(0, 0, 3.0f * i), 0));
  Run(2);
  for (GameObject* w : walkers) w->transform().SetPosition(w->transform().position() + Vec3(0.1f, 0, 0));
  Destroy(walkers[0]);
  Destroy(walkers[1]);
  walkers[3]->transform().SetPosition(Vec3(2.5f, 0, 0));
  Run(2);
  EXPECT_EQ(walkers[3]->GetComponent<Probe>()->enters, 1);
  EXPECT_EQ(walkers[2]->GetComponent<Probe>()->enters, 0);
}

// A dynamic body moved by game code after it came to rest is teleported; one left alone stays
// where the simulation put it.
TEST_F(PhysicsTest, RestingBodyMovedByGameCodeIsTeleported) {
  Ground();
  GameObject* a = Box("a", Vec3(0, 0.5f, 0));
  GameObject* b = Box("b", Vec3(5, 0.5f, 0));
  Body(a);
  Body(b);
  RunSeconds(1);
  const Vec3 bAt = b->transform().position();
  a->transform().SetPosition(Vec3(-5, 0.5f, 0));
  Run(1);
  EXPECT_TRUE(Near(a->transform().position(), Vec3(-5, 0.5f, 0), 0.05f));
  EXPECT_TRUE(Near(b->transform().position(), bAt, 1e-3f));
}

}  // namespace
}  // namespace hx::test
