// A crowd (triggers on a layer that ignores itself) is kept in square cells of a hashed grid:
// pairs, ray casts and overlap checks must find a member whatever cell edge, corner or far
// cell it stands at, however wide it is, and whichever of the two arrived last.
#include <string>

#include "engine/physics/CollisionFilter.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace hx::test {
namespace {

constexpr int kCrowdLayer = 5;
constexpr float kCell = physics::kCrowdCell;

struct CellCase {
  std::string name;
  Vec3 member;  // where the crowd member stands
  Vec3 memberSize;
  Vec3 other;  // where the walker-side trigger stands
  Vec3 otherSize;
  bool touch;
};

void PrintTo(const CellCase& c, std::ostream* os) { *os << c.name; }

class CrowdCells : public PhysicsTest, public ::testing::WithParamInterface<std::tuple<CellCase, bool>> {
 protected:
  CrowdCells() { world.IgnoreLayerCollision(kCrowdLayer, kCrowdLayer); }
  GameObject* Member(const std::string& name, Vec3 at, Vec3 size) {
    GameObject* go = Trigger(name, at, size);
    go->GetComponent<BoxCollider>()->SetLayer(kCrowdLayer);
    Body(go, true);
    return go;
  }
};

TEST_P(CrowdCells, AMemberMeetsWhatOverlapsItAtAnyCell) {
  const auto& [c, memberLast] = GetParam();
  const Vec3 away(-500, 0, 300);
  // The crowd has company, so the member is not alone in its table.
  for (int i = 0; i < 30; ++i)
    Member("filler", c.member + Vec3(7.5f + 0.3f * float(i), 0, -9 + 0.6f * float(i)), Vec3(0.2f));
  GameObject* member = Member("member", memberLast ? away : c.member, c.memberSize);
  GameObject* other = Trigger("other", memberLast ? c.other : away, c.otherSize);
  Body(other, true);
  Run(2);
  // The one that arrives last is teleported in, then nudged in small steps so that it is
  // also found by a move inside its padded box and by one out of it.
  (memberLast ? member : other)->transform().SetPosition(memberLast ? c.member : c.other);
  Run(1);
  Probe* p = member->GetComponent<Probe>();
  EXPECT_EQ(p->enters, c.touch ? 1 : 0) << "after the teleport";
  GameObject* last = memberLast ? member : other;
  const Vec3 at = last->transform().position();
  for (int i = 1; i <= 40; ++i) {
    last->transform().SetPosition(at + Vec3(0.05f * float(i), 0, 0));
    Run(1);
  }
  const Vec3 end = at + Vec3(2, 0, 0);
  const Vec3 gap = glm::abs((memberLast ? end : c.member) - (memberLast ? c.other : end));
  const Vec3 reach = (c.memberSize + c.otherSize) * 0.5f;
  const bool touchesAtEnd = gap.x < reach.x && gap.y < reach.y && gap.z < reach.z;
  EXPECT_EQ(world.touchingPairCount(), touchesAtEnd ? 1u : 0u) << "after the walk of 2 m along x";
  // A ray straight down onto the member, and an overlap check at its middle.
  auto hit = world.Raycast(c.member + Vec3(0, 5, 0) + (memberLast ? Vec3(2, 0, 0) : Vec3(0)), Vec3(0, -1, 0), 10, true,
                           1u << kCrowdLayer);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->gameObject().name(), "member");
  EXPECT_TRUE(world.CheckSphere(member->transform().position(), 0.05f, 1u << kCrowdLayer, true));
  EXPECT_FALSE(world.CheckSphere(member->transform().position(), 0.05f, 1u << kCrowdLayer, false))
      << "triggers are left out when asked";
}

const CellCase kCellCases[] = {
    {"InsideOneCell", Vec3(0.5f, 0, 0.5f), Vec3(0.2f), Vec3(0.8f, 0, 0.5f), Vec3(0.5f), true},
    {"AcrossTheEdgeInX", Vec3(kCell + 0.01f, 0, 0.5f), Vec3(0.2f), Vec3(kCell - 0.2f, 0, 0.5f), Vec3(0.4f), true},
    {"AcrossTheEdgeInZ", Vec3(0.5f, 0, kCell - 0.01f), Vec3(0.2f), Vec3(0.5f, 0, kCell + 0.2f), Vec3(0.4f), true},
    {"AcrossACorner", Vec3(kCell - 0.05f, 0, kCell - 0.05f), Vec3(0.2f), Vec3(kCell + 0.1f, 0, kCell + 0.1f),
     Vec3(0.3f), true},
    {"AcrossZeroIntoNegativeCells", Vec3(-0.05f, 0, -0.05f), Vec3(0.2f), Vec3(0.1f, 0, 0.1f), Vec3(0.2f), true},
    {"TwoCellsAwayWithAWideOther", Vec3(3 * kCell + 0.5f, 0, 0.5f), Vec3(0.2f), Vec3(0.5f, 0, 0.5f),
     Vec3(6 * kCell, 1, 1), true},
    {"WiderThanACell", Vec3(0, 0, 0), Vec3(5 * kCell, 1, 1), Vec3(2.4f * kCell, 0, 0), Vec3(0.4f), true},
    {"FarOut", Vec3(1.0e5f, 0, -1.0e5f), Vec3(0.5f), Vec3(1.0e5f + 0.3f, 0, -1.0e5f), Vec3(0.5f), true},
    {"JustApartAcrossTheEdge", Vec3(kCell + 0.15f, 0, 0.5f), Vec3(0.2f), Vec3(kCell - 0.3f, 0, 0.5f), Vec3(0.4f),
     false},
    {"AboveInY", Vec3(0.5f, 0, 0.5f), Vec3(0.2f), Vec3(0.5f, 3, 0.5f), Vec3(0.4f), false},
};

INSTANTIATE_TEST_SUITE_P(Cells, CrowdCells, ::testing::Combine(::testing::ValuesIn(kCellCases), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<CellCase, bool>>& p) {
                           std::string n = std::get<0>(p.param).name;
                           return n + (std::get<1>(p.param) ? "_MemberLast" : "_OtherLast");
                         });

}  // namespace
}  // namespace hx::test
