// A collider's body and size come from the objects above it: a step must see a change made
// anywhere up the tree (an ancestor moved under a body or out from under one, an ancestor's
// scale), even where the collider's own parent stays the same.
#include <functional>
#include <string>

#include "tests/engine/physics/PhysicsFixture.h"

namespace hx::test {
namespace {

// A static box beside a trigger that sits two levels down: trigger <- parent <- grandparent.
struct Tree {
  GameObject* body;  // a kinematic body without colliders
  GameObject* grandparent;
  GameObject* parent;
  GameObject* trigger;
  GameObject* wall;
};

struct HierarchyCase {
  std::string name;
  bool startUnderBody;  // the grandparent starts as a child of the body
  float wallX;          // where the static box stands (the trigger is a unit box at x = 0)
  std::function<void(Tree&)> change;
  int enters, exits;  // the trigger's callbacks after the change
};

void PrintTo(const HierarchyCase& c, std::ostream* os) { *os << c.name; }

class HierarchyTable : public PhysicsTest, public ::testing::WithParamInterface<HierarchyCase> {};

TEST_P(HierarchyTable, AChangeAboveTheParentReachesTheCollider) {
  const HierarchyCase& c = GetParam();
  Tree t;
  t.body = scene().CreateObject("body");
  Body(t.body, true);
  t.grandparent = scene().CreateObject("grandparent", c.startUnderBody ? &t.body->transform() : nullptr);
  t.parent = scene().CreateObject("parent", &t.grandparent->transform());
  t.trigger = Box("trigger", Vec3(0), Vec3(1), &t.parent->transform());
  t.trigger->GetComponent<BoxCollider>()->SetIsTrigger(true);
  Probe* probe = t.trigger->AddComponent<Probe>();
  t.wall = Box("wall", Vec3(c.wallX, 0, 0));
  Run(3);
  const int entersBefore = probe->enters, exitsBefore = probe->exits;
  c.change(t);
  Run(3);
  EXPECT_EQ(probe->enters - entersBefore, c.enters);
  EXPECT_EQ(probe->exits - exitsBefore, c.exits);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, HierarchyTable,
    ::testing::Values(
        // Two colliders without a body never meet; under the body the trigger meets the wall.
        HierarchyCase{"grandparent moved under a body", false, 0.5f,
                      [](Tree& tree) { tree.grandparent->transform().SetParent(&tree.body->transform()); }, 1, 0},
        HierarchyCase{"grandparent taken out from under the body", true, 0.5f,
                      [](Tree& tree) { tree.grandparent->transform().SetParent(nullptr); }, 0, 1},
        HierarchyCase{"grandparent moved under a child of the body", false, 0.5f,
                      [](Tree& tree) {
                        GameObject* arm = tree.body->scene().CreateObject("arm", &tree.body->transform());
                        tree.grandparent->transform().SetParent(&arm->transform());
                      },
                      1, 0},
        HierarchyCase{"nothing above changes", true, 0.5f, [](Tree&) {}, 0, 0},
        // A body that joins above a collider already built owns it from the next step; one
        // that goes leaves it static again.
        HierarchyCase{"a body added two levels up", false, 0.5f,
                      [](Tree& tree) { tree.grandparent->AddComponent<Rigidbody>()->SetIsKinematic(true); }, 1, 0},
        HierarchyCase{"a body added to the trigger's own object", false, 0.5f,
                      [](Tree& tree) { tree.trigger->AddComponent<Rigidbody>()->SetIsKinematic(true); }, 1, 0},
        HierarchyCase{"a body added beside, not above", false, 0.5f,
                      [](Tree& tree) {
                        GameObject* cart = tree.body->scene().CreateObject("cart", &tree.body->transform());
                        cart->AddComponent<Rigidbody>()->SetIsKinematic(true);
                      },
                      0, 0},
        HierarchyCase{"the body above removed", true, 0.5f,
                      [](Tree& tree) { Destroy(tree.body->GetComponent<Rigidbody>()); }, 0, 1},
        // Scaled three times, the unit trigger reaches 1.5 m out: to the wall 1.8 m away.
        HierarchyCase{"parent scaled up", true, 1.8f,
                      [](Tree& tree) { tree.parent->transform().SetLocalScale(Vec3(3)); }, 1, 0},
        HierarchyCase{"grandparent scaled up", true, 1.8f,
                      [](Tree& tree) { tree.grandparent->transform().SetLocalScale(Vec3(3)); }, 1, 0},
        HierarchyCase{"body scaled down", true, 0.9f,
                      [](Tree& tree) { tree.body->transform().SetLocalScale(Vec3(0.5f)); }, 0, 1}),
    CaseName());

}  // namespace
}  // namespace hx::test
