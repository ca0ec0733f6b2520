// The shipped unit skins: each one loads without an error line and carries the node table
// with all seven nodes and a body animation beside it; the courier's skin swings its
// hands; some skin rides rolling gear that sits inside that skin; and a shipped skin,
// created in a running scene, hops when its unit walks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RegisterUiTypes.h"
#include "game/core/Configs.h"
#include "game/core/RegisterGameCoreTypes.h"
#include "game/equipment/RegisterEquipmentTypes.h"
#include "game/equipment/UnitAnimation.h"
#include "game/units/RegisterUnitTypes.h"
#include "game/units/UnitSkinSettings.h"

namespace hexpress::test {
namespace {

// HX_SOURCE_DIR comes from the build, so the tests read the content of the source tree itself. The
// std::string around it lets the + below join two pieces of text.
const std::string kContent = std::string(HX_SOURCE_DIR) + "/content";

// GoogleTest builds a new fixture object for each test, so every test starts with its own
// AssetDatabase. That member is constructed before SetUp has registered any type, which is why
// templates and records are loaded only in the test bodies.
class ShippedSkins : public ::testing::Test {
 protected:
  // Runs before each test of the fixture, so in a run of the whole suite every registration
  // function is called several times and has to tolerate that.
  void SetUp() override {
    hx::RegisterUiTypes();
    hx::RegisterPhysicsTypes();
    hx::RegisterRenderTypes();
    RegisterGameCoreTypes();
    RegisterUnitTypes();
    RegisterEquipmentTypes();
  }
  // Lists the .json files lying directly in templates/units, without going into subfolders. The
  // paths are relative to the content root, the form LoadTemplate is given elsewhere in these
  // tests.
  std::vector<std::string> SkinPaths() const {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(kContent + "/templates/units"))
      if (entry.path().extension() == ".json") paths.push_back("templates/units/" + entry.path().filename().string());
    // Directory iteration has no specified order; sorting makes failures come in the same order on
    // every machine.
    std::sort(paths.begin(), paths.end());
    return paths;
  }
  hx::AssetDatabase assets{kContent};
};

TEST_F(ShippedSkins, EverySkinHasAllSevenNodesAndABodyAnimation) {
  const std::vector<std::string> paths = SkinPaths();
  // Without a lower bound, an empty or misplaced folder would let the loop below pass without
  // checking a single skin.
  ASSERT_GE(paths.size(), 7u);
  int riders = 0;
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    // A capture per skin keeps one skin's error lines from being blamed on the next.
    hx::LogCapture log;
    const hx::Template* skin = assets.LoadTemplate(path);
    ASSERT_TRUE(skin && skin->root());
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
    hx::GameObject& root = *skin->root();
    auto* settings = root.GetComponent<UnitSkinSettings>();
    auto* anim = root.GetComponent<UnitAnimation>();
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(anim, nullptr);
    for (hx::Transform* node : {settings->GetBodyNode(), settings->GetBodyAnimationNode(), settings->GetWeaponNode(),
                                settings->GetParcelNode(), settings->GetVehicleNode(), settings->GetRightHandNode(),
                                settings->GetLeftHandNode()}) {
      ASSERT_NE(node, nullptr);
      EXPECT_TRUE(node->IsChildOf(root.transform()));
    }
    for (const hx::Ref<VehicleAnimation>& gear : anim->vehicleNodes) {
      ASSERT_NE(gear.Get(), nullptr);
      EXPECT_TRUE(gear->transform().IsChildOf(root.transform())) << "gear rides under its own skin";
      // Gear must not hang below the animated body, or the body's hop would carry it along.
      EXPECT_FALSE(gear->transform().IsChildOf(*settings->GetBodyAnimationNode()));
    }
    // Counts skins that have gear, not pieces of gear: a skin with two skates adds 1.
    riders += anim->vehicleNodes.empty() ? 0 : 1;
  }
  EXPECT_GE(riders, 1) << "some unit rides rolling gear";
}

// Reaches the skin through the courier's unit record, so it checks the skin that record names.
// animateHands is false on a new UnitAnimation, so the content has to turn it on.
TEST_F(ShippedSkins, TheCouriersSkinSwingsItsHands) {
  const auto* courier = assets.Get<UnitConfig>("records/units/courier.json");
  ASSERT_NE(courier, nullptr);
  ASSERT_NE(courier->skin, nullptr);
  auto* anim = courier->skin->root()->GetComponent<UnitAnimation>();
  ASSERT_NE(anim, nullptr);
  EXPECT_TRUE(anim->animateHands);
}

TEST_F(ShippedSkins, AnEnemySkinHopsAndRollsItsSkatesWhileWalking) {
  const hx::Template* skin = assets.LoadTemplate("templates/units/enemy_box.json");
  ASSERT_TRUE(skin && skin->root());
  hx::Engine engine;
  hx::GameObject* copy = engine.scene().Instantiate(*skin->root());
  auto* anim = copy->GetComponent<UnitAnimation>();
  ASSERT_NE(anim, nullptr);
  ASSERT_FALSE(anim->vehicleNodes.empty());
  hx::Transform* body = copy->GetComponent<UnitSkinSettings>()->GetBodyAnimationNode();
  VehicleAnimation* gear = anim->vehicleNodes.front().Get();
  ASSERT_TRUE(gear->transform().IsChildOf(copy->transform())) << "the copy's list names the copy's gear";
  // The rest poses must be read before the walk starts, because both the highest points and the
  // final comparison are measured from them.
  const hx::Vec3 rest = body->localPosition(), gearRest = gear->transform().localPosition();
  anim->SetIsWalking(true);
  float highest = 0, gearMoved = 0;
  // Thirty frames make half a second, which at the default speed of 10 takes the walk's angle to 5
  // radians, past the top of the first hop at pi/2. The maxima are kept because the body touches
  // its rest height again at every multiple of pi.
  for (int i = 0; i < 30; ++i) {
    engine.Frame(1.0f / 60);
    highest = std::max(highest, body->localPosition().y - rest.y);
    gearMoved = std::max(gearMoved, glm::length(gear->transform().localPosition() - gearRest));
  }
  EXPECT_GT(highest, 0.05f);
  EXPECT_GT(gearMoved, 0.01f);
  anim->SetIsWalking(false);
  // One more frame lets the gear follow the stop. Standing pulses only the body's size, so both
  // positions can be compared exactly.
  engine.Frame(1.0f / 60);
  EXPECT_EQ(body->localPosition(), rest);
  EXPECT_EQ(gear->transform().localPosition(), gearRest);
}

}  // namespace
}  // namespace hexpress::test
