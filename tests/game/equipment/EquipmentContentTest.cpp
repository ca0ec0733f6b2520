// The shipped weapons, bullets and vehicles: every record loads without an error line; each
// weapon skin names its muzzles inside itself and its bullet is a flying "Trap" trigger on
// the bullets' layer with a renderer to tint; each vehicle skin rolls on wheels of its own
// under a bike animation; the rides table names only couriers and vehicles that exist.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RegisterUiTypes.h"
#include "game/core/Configs.h"
#include "game/core/Layers.h"
#include "game/core/RegisterGameCoreTypes.h"
#include "game/equipment/BikeAnimation.h"
#include "game/equipment/BulletFlight.h"
#include "game/equipment/CourierRidesConfig.h"
#include "game/equipment/RegisterEquipmentTypes.h"
#include "game/equipment/WeaponSkinSettings.h"
#include "game/units/RegisterUnitTypes.h"

namespace hexpress::test {
namespace {

// Loads the JSON records in the weapons and vehicles folders through one asset database and checks
// each record together with the skin and bullet templates it points to. The fixture registers the
// component and record types first, lists a folder in sorted order, and leaves the loading to the
// tests. Each record gets its own trace and log capture, so a failure or an error line belongs to
// one path.
const std::string kContent = std::string(HX_SOURCE_DIR) + "/content";

class ShippedEquipment : public ::testing::Test {
 protected:
  // Runs before each test body, so the types are registered before the first Get. The database
  // member is constructed earlier still, but nothing is loaded from it until then.
  void SetUp() override {
    hx::RegisterUiTypes();
    hx::RegisterPhysicsTypes();
    hx::RegisterRenderTypes();
    RegisterGameCoreTypes();
    RegisterUnitTypes();
    RegisterEquipmentTypes();
  }
  std::vector<std::string> Files(const std::string& folder) const {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(kContent + "/" + folder))
      if (entry.path().extension() == ".json") paths.push_back(folder + "/" + entry.path().filename().string());
    // Directory iteration has no defined order; sorting gives the same load order on each machine.
    std::sort(paths.begin(), paths.end());
    return paths;
  }
  hx::AssetDatabase assets{kContent};
};

// Accepts the root itself or any node below it and rejects null, so an unresolved reference and
// one that points into another object both fail.
bool Inside(const hx::Transform* node, const hx::GameObject& root) {
  return node && (node == &root.transform() || node->IsChildOf(root.transform()));
}

TEST_F(ShippedEquipment, WeaponsHaveMuzzlesAndWarmTintableTrapBullets) {
  const std::vector<std::string> paths = Files("records/weapons");
  // Stops here if the folder is nearly empty; otherwise the loop below could pass without checking
  // anything.
  ASSERT_GE(paths.size(), 2u);
  size_t mostMuzzles = 0;
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    hx::LogCapture log;
    const auto* weapon = assets.Get<WeaponConfig>(path);
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
    EXPECT_FALSE(weapon->ID.empty());
    EXPECT_GT(weapon->rateOfFire, 0);
    EXPECT_GT(weapon->rangeOfFire, 0);
    EXPECT_LE(weapon->bulletScaleMin, weapon->bulletScaleMax);
    // An ASSERT, because the next line dereferences both pointers; the same holds for the bullet
    // further down.
    ASSERT_TRUE(weapon->skin && weapon->skin->root());
    const hx::GameObject& skin = *weapon->skin->root();
    auto* settings = skin.GetComponent<WeaponSkinSettings>();
    ASSERT_NE(settings, nullptr);
    ASSERT_FALSE(settings->GetBulletNodes().empty());
    for (const auto& muzzle : settings->GetBulletNodes()) EXPECT_TRUE(Inside(muzzle.Get(), skin));
    // Keeps the largest muzzle count over all weapons, as a single muzzle is fine for one weapon
    // but at least one must have two.
    mostMuzzles = std::max(mostMuzzles, settings->GetBulletNodes().size());

    ASSERT_TRUE(weapon->bullet && weapon->bullet->root());
    const hx::GameObject& bullet = *weapon->bullet->root();
    EXPECT_TRUE(bullet.CompareTag("Trap"));
    ASSERT_NE(bullet.GetComponent<BulletFlight>(), nullptr);
    EXPECT_GT(bullet.GetComponent<BulletFlight>()->speed, 0);
    auto* box = bullet.GetComponent<hx::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger());
    EXPECT_EQ(box->layer(), layers::kBullets);
    // It reaches down to the enemies' feet from a muzzle at the courier's hands.
    EXPECT_LE(box->center().y - box->size().y / 2, -0.9f);
    EXPECT_NE(bullet.GetComponentInChildren<hx::MeshRenderer>(true), nullptr);
  }
  EXPECT_GE(mostMuzzles, 2u) << "one weapon fires mirror pairs";
}

TEST_F(ShippedEquipment, VehiclesRollOnWheelsOfTheirOwnAndRidesNameRealRecords) {
  const std::vector<std::string> paths = Files("records/vehicles");
  // Counted by hand because the rides table lies in the same folder, so the number of paths would
  // be too high.
  int vehicles = 0;
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    hx::LogCapture log;
    // The rides table has a different record type, so it is loaded as such and skipped before the
    // vehicle checks.
    if (path.ends_with("rides.json")) {
      const auto* rides = assets.Get<CourierRidesConfig>(path);
      ASSERT_NE(rides, nullptr);
      // Both ends of each ride must have resolved to a record; an empty table passes.
      for (const CourierRide& ride : rides->rides) {
        EXPECT_NE(ride.courier, nullptr);
        EXPECT_NE(ride.vehicle, nullptr);
      }
      EXPECT_EQ(log.Errors(), std::vector<std::string>{});
      continue;
    }
    const auto* vehicle = assets.Get<VehicleConfig>(path);
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
    ++vehicles;
    ASSERT_TRUE(vehicle->skin && vehicle->skin->root());
    const hx::GameObject& skin = *vehicle->skin->root();
    // The animation may sit on a child of the skin, but its wheels must still lie inside this
    // skin's root.
    auto* bike = skin.GetComponentInChildren<BikeAnimation>(true);
    ASSERT_NE(bike, nullptr);
    ASSERT_GE(bike->wheels.size(), 2u);
    for (const auto& wheel : bike->wheels) EXPECT_TRUE(Inside(wheel.Get(), skin));
    EXPECT_GT(bike->wheelsAngle, 0);
  }
  // Also catches a folder that holds no vehicles, where the loop would have checked nothing.
  EXPECT_GE(vehicles, 2);
}

}  // namespace
}  // namespace hexpress::test
