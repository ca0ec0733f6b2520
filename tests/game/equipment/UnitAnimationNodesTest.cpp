// The body animation keeps its skin's node addresses between frames: after any change to
// what they came from (a node destroyed or re-parented, the table's entry swapped, the table
// removed, the skin copied) it moves exactly the nodes the table names, and nothing freed.
// The turns it builds from half angles have the bits the Euler angles would give.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Api.h"
#include "game/units/UnitSkinSettings.h"
#include "tests/game/equipment/SkinFixture.h"

namespace hexpress::test {
namespace {

struct Pose {
  hx::Vec3 position;
  hx::Quat rotation;
};

// The skin's animated nodes by name, and a spare one under the body that the table does not
// name until a test swaps it in.
struct Skin {
  explicit Skin(SkinFixture& fixture) : f(fixture) {
    spare = &f.engine.scene().CreateObject("Spare", f.bodyAnimation)->transform();
    nodes = {{"body", f.bodyAnimation},
             {"right", f.rightHand},
             {"left", f.leftHand},
             {"parcel", f.parcel},
             {"spare", spare}};
  }
  UnitSkinSettings& settings() { return *f.root->GetComponent<UnitSkinSettings>(); }
  void Destroy(const char* name) {
    hx::Destroy(&nodes.at(name)->gameObject());
    nodes.erase(name);
  }
  // The names of the nodes whose pose differs between two clock values of the walk.
  std::vector<std::string> Moving() {
    std::map<std::string, Pose> before;
    f.At(0.3f);
    for (auto& [name, node] : nodes) before[name] = {node->localPosition(), node->localRotation()};
    f.At(0.55f);
    std::vector<std::string> moving;
    for (auto& [name, node] : nodes)
      if (node->localPosition() != before[name].position || node->localRotation() != before[name].rotation)
        moving.push_back(name);
    return moving;
  }

  SkinFixture& f;
  hx::Transform* spare = nullptr;
  std::map<std::string, hx::Transform*> nodes;
};

struct ChangeRow {
  const char* what;
  std::function<void(Skin&)> change;
  std::vector<std::string> moving;  // by name, in name order
};

const ChangeRow kChangeRows[] = {
    {"nothing changes", [](Skin&) {}, {"body", "left", "parcel", "right"}},
    {"a hand is destroyed", [](Skin& s) { s.Destroy("right"); }, {"body", "left", "parcel"}},
    {"the parcel node is destroyed", [](Skin& s) { s.Destroy("parcel"); }, {"body", "left", "right"}},
    {"the body is destroyed with everything on it",
     [](Skin& s) {
       s.Destroy("body");
       s.nodes.clear();
     },
     {}},
    {"a hand is moved out of the skin: the table still names it",
     [](Skin& s) { s.nodes.at("right")->SetParent(nullptr); },
     {"body", "left", "parcel", "right"}},
    {"the table names another node for a hand",
     [](Skin& s) { s.settings().SetRightHandNode(s.spare); },
     {"body", "left", "parcel", "spare"}},
    {"the table names no parcel node", [](Skin& s) { s.settings().SetParcelNode(nullptr); }, {"body", "left", "right"}},
    {"the table is removed", [](Skin& s) { hx::Destroy(&s.settings()); }, {}},
};

TEST(UnitAnimationNodes, AfterAChangeItMovesWhatTheTableNames) {
  for (const ChangeRow& r : kChangeRows) {
    SCOPED_TRACE(r.what);
    SkinFixture f;
    Skin skin(f);
    f.anim->SetIsWalking(true);
    for (int i = 0; i < 3; ++i) f.Frame(1.0f / 60);  // the addresses are kept by now
    r.change(skin);
    f.Frame(0);  // destruction takes effect at the end of a frame
    EXPECT_EQ(skin.Moving(), r.moving);
  }
}

TEST(UnitAnimationNodes, ACopiedSkinMovesItsOwnNodesOnly) {
  SkinFixture f;
  f.anim->SetIsWalking(true);
  f.Frame(1.0f / 60);
  hx::GameObject* copy = f.engine.scene().Instantiate(*f.root);
  auto* copyAnim = copy->GetComponent<UnitAnimation>();
  ASSERT_NE(copyAnim, nullptr);
  hx::Transform* copyBody = copy->GetComponent<UnitSkinSettings>()->GetBodyAnimationNode();
  ASSERT_NE(copyBody, f.bodyAnimation);
  copyAnim->SetIsWalking(true);
  f.anim->SetIsWalking(false);  // the original rests from here on
  f.Frame(1.0f / 60);
  const hx::Vec3 rest = f.bodyAnimation->localPosition(), copyAt = copyBody->localPosition();
  f.Frame(1.0f / 60);
  EXPECT_EQ(f.bodyAnimation->localPosition(), rest);
  EXPECT_NE(copyBody->localPosition(), copyAt);
  // The original goes; the copy walks on without touching anything of it.
  hx::Destroy(f.root);
  f.Frame(1.0f / 60);
  const hx::Vec3 before = copyBody->localPosition();
  f.Frame(1.0f / 60);
  EXPECT_NE(copyBody->localPosition(), before);
}

// The walk's turns against the Euler angles they stand for, bit for bit (normalised as a
// local rotation is), at rests and amplitudes that take each way through: a rest with no
// roll shares the body's sine with the parcel, one with a roll does not, a zero amplitude
// gives signed zeros.
struct BitsRow {
  const char* what;
  hx::Vec3 rest;
  float amplRotZ;
  float amplRotXHand;
};
const BitsRow kBitsRows[] = {
    {"a rest turned about y", kBodyRestAngles, 8, 90},
    {"a rest at zero", {0, 0, 0}, 6, 90},
    {"a rest with a roll", {0, 0, 15}, 8, 45},
    {"a rest turned about all three axes", {10, 200, 350}, 8, 90},
    {"no amplitudes", {0, 0, 0}, 0, 0},
};

bool SameBits(hx::Quat a, hx::Quat b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(UnitAnimationNodes, WalkTurnsHaveTheEulerAnglesBits) {
  for (const BitsRow& r : kBitsRows) {
    SCOPED_TRACE(r.what);
    SkinFixture f;
    f.anim->SetEnabled(false);
    f.bodyAnimation->SetLocalEulerAngles(r.rest);
    f.anim->SetEnabled(true);  // takes the new rest
    FieldOf<float>(*f.anim, "_amplRotZ") = r.amplRotZ;
    FieldOf<float>(*f.anim, "_amplRotXHand") = r.amplRotXHand;
    const hx::Vec3 rest = f.anim->GetStartBodyRotation();
    f.anim->SetIsWalking(true);
    for (float index : {0.0f, 0.013f, 0.1f, 0.157f, 0.31f, 0.52f, 1.7f, 23.4f}) {
      f.At(index);
      const float c = std::cos(10 * index);
      auto expected = [](hx::Vec3 degrees) { return glm::normalize(hx::math::FromEuler(degrees)); };
      EXPECT_TRUE(SameBits(f.bodyAnimation->localRotation(), expected(rest + hx::Vec3(0, 0, r.amplRotZ * c)))) << index;
      EXPECT_TRUE(SameBits(f.rightHand->localRotation(), expected({-r.amplRotXHand * c, 0, 0}))) << index;
      EXPECT_TRUE(SameBits(f.leftHand->localRotation(), expected({r.amplRotXHand * c, 0, 0}))) << index;
      EXPECT_TRUE(SameBits(f.parcel->localRotation(), expected({0, 0, -r.amplRotZ * c}))) << index;
    }
  }
}

}  // namespace
}  // namespace hexpress::test
