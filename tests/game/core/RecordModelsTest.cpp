// The two record models: a record swap is announced once with the model and the same record
// is ignored; the accessors read the record and stay empty without one; the enemy kind is
// drawn from the record's list only, over every entry.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "game/core/CityModel.h"
#include "game/core/ParcelModel.h"

namespace hexpress {
namespace {

// The swap rule is checked through the list of ids the listener collects: five calls to SetConfig
// leave three entries, because passing the record already held, null included, raises nothing.
TEST(CityModelConfig, SwapsAreAnnouncedOnceWithTheModel) {
  CityConfig a, b;
  a.ID = "a";
  a.airportPlayerPosition = {1, 2, 3};
  a.isComingSoon = true;
  a.localizationKey = "city_a";
  b.ID = "b";
  CityModel model;
  std::vector<std::string> seen;
  model.ON_CONFIG_CHANGED.Add([&](CityModel& m) {
    EXPECT_EQ(&m, &model);
    // Reading the id from inside the listener proves that the new record is already in place when
    // the event is raised.
    seen.push_back(m.GetID());
  });
  EXPECT_EQ(model.GetID(), "");
  EXPECT_FALSE(model.GetIsComingSoon());
  model.SetConfig(nullptr);  // already empty
  model.SetConfig(&a);
  model.SetConfig(&a);
  EXPECT_EQ(model.GetAirportPlayerPosition(), hx::Vec3(1, 2, 3));
  EXPECT_TRUE(model.GetIsComingSoon());
  EXPECT_EQ(model.GetLocalizationKey(), "city_a");
  model.SetConfig(&b);
  model.SetConfig(nullptr);
  // The last entry is empty because clearing a held record counts as a change, and by then the
  // model has no id to give.
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", ""}));
}

TEST(CityModelConfig, CopiesDoNotCarryListeners) {
  CityConfig a;
  CityModel original;
  int raised = 0;
  original.ON_CONFIG_CHANGED.Add([&](CityModel&) { ++raised; });
  CityModel copy = original;
  // The copy starts without a record, so this is a real change; a copied listener would have made
  // the count 1.
  copy.SetConfig(&a);
  EXPECT_EQ(raised, 0);
}

TEST(ParcelModelConfig, SwapsAndFields) {
  ParcelConfig box;
  box.ID = "box";
  box.cost = 5;
  box.spriteID = 3;
  ParcelModel model;
  int raised = 0;
  model.ON_CONFIG_CHANGE.Add([&](ParcelModel& m) {
    EXPECT_EQ(&m, &model);
    ++raised;
  });
  EXPECT_EQ(model.GetCost(), 0);
  EXPECT_EQ(model.GetEnemyConfig(), nullptr);
  model.SetConfig(nullptr);
  model.SetConfig(&box);
  model.SetConfig(&box);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(model.GetID(), "box");
  EXPECT_EQ(model.GetCost(), 5);
  EXPECT_EQ(model.GetSpriteID(), 3);
  model.SetConfig(nullptr);
  EXPECT_EQ(raised, 2);
}

TEST(ParcelModelEnemy, DrawnFromTheListOnlyAndOverAllOfIt) {
  UnitConfig thief, biker, dog;
  ParcelConfig pizza;
  // The model reads the record through this pointer, so the lists assigned to pizza below take
  // effect without another SetConfig.
  ParcelModel model(&pizza);
  EXPECT_EQ(model.GetEnemyConfig(), nullptr) << "no enemy kinds listed";
  pizza.enemyConfigs = {&thief};
  EXPECT_EQ(model.GetEnemyConfig(), &thief);
  pizza.enemyConfigs = {&thief, &biker, &dog};
  // A fixed seed keeps the draws the same from run to run, so the check that all three kinds turn
  // up cannot fail by chance.
  hx::Random::Seed(7);
  std::set<const UnitConfig*> drawn;
  for (int i = 0; i < 200; ++i) {
    const UnitConfig* e = model.GetEnemyConfig();
    ASSERT_TRUE(e == &thief || e == &biker || e == &dog);
    drawn.insert(e);
  }
  EXPECT_EQ(drawn.size(), 3u);
}

}  // namespace
}  // namespace hexpress
