// Stored progress end to end: a fresh install, a little play, then a restart of the scene
// over the same SQLite file, checking every key the core and the economy write, with its
// type, as it sits in the file, and that the new scene reads each one back; then delete-all.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/testing/RawSql.h"
#include "game/core/PlayerPrefsKeys.h"
#include "tests/game/core/GameHarness.h"

namespace hexpress::test {
namespace {

using Rows = std::vector<std::string>;

class StoredProgress : public ::testing::Test {
 protected:
  void SetUp() override {
    game.content.cash.defaultAmount = "250";
    game.content.gems.defaultAmount = "3";
    game.content.parcels.defaultAmount = "0";
  }
  // key|kind|value rows of the file (kind 0 integer, 2 text), sorted by key.
  Rows FileRows() {
    return hx::storage_testing::QueryRows(game.store().FilePath(),
                                          "SELECT key, kind, value FROM settings ORDER BY key");
  }
  BalanceModel& balance() { return game.s().model->balanceModel; }

  GameHarness game;
};

TEST_F(StoredProgress, EveryKeyReadBackAfterARestart) {
  game.Load();
  game.Frame();
  // Fresh install: every default applies; only the amounts that differ from the scene's
  // zero were stored by the load.
  EXPECT_TRUE(game.s().controller->IsTutorial());
  EXPECT_EQ(game.s().model->currentCityModel.GetID(), "city_1");
  EXPECT_EQ(balance().GetBuildingUnlockCost(nullptr), 100u);
  EXPECT_EQ(FileRows(), (Rows{"test_cash|2|250", "test_gems|2|3"}));

  game.Deliver();
  game.Deliver();
  for (int i = 0; i < 5; ++i) game.s().controller->OnCurrencyDestroyedFireEvent(&balance().cashModel);
  game.s().controller->OnCurrencyDestroyedFireEvent(&balance().gemModel);
  // A building bought: the price is charged and the licence number grows.
  game.s().balance->MinusCurrency(balance().cashModel, balance().GetBuildingUnlockCost(nullptr));
  balance().SetBuildingUnlockedNumber();
  game.s().controller->ChangeCurrentCity(game.s().model->cityModels[1]);

  game.Restart();
  EXPECT_EQ(FileRows(), (Rows{"current_city|2|city_2", "licence_number|0|2", "test_cash|2|155", "test_gems|2|4",
                              "test_parcels|2|2", "tutorial_status|0|0", "very_first_parcel|0|1"}));
  EXPECT_FALSE(game.s().controller->IsTutorial());
  EXPECT_EQ(game.s().model->currentCityModel.GetID(), "city_2");
  EXPECT_EQ(balance().cashModel.Amount(), 155u);
  EXPECT_EQ(balance().gemModel.Amount(), 4u);
  EXPECT_EQ(balance().parcelsModel.Amount(), 2u);
  EXPECT_EQ(balance().GetBuildingUnlockCost(nullptr), 105u);

  // The next delivery brings the counter to 3: a milestone gem, not the first-parcel one.
  hx::LogCapture log;
  game.Deliver();
  EXPECT_EQ(log.Count("effect gems x1 at (1, 5, 3) toward Player"), 1u);
  EXPECT_EQ(game.store().GetInt("very_first_parcel", -1), 1);
}

TEST_F(StoredProgress, DeleteAllBringsBackEveryDefault) {
  game.store().SetInt(PlayerPrefsKeys::tutorialStatus, 0);
  game.store().SetString(PlayerPrefsKeys::currentCityKey, "city_2");
  game.store().SetInt(PlayerPrefsKeys::licenceNumberKey, 4);
  game.store().SetString("test_cash", "999");
  game.store().SetString("test_parcels", "8");
  game.store().SetInt("very_first_parcel", 1);
  game.Load();
  ASSERT_EQ(balance().cashModel.Amount(), 999u);

  game.store().DeleteAll();
  game.Restart();
  EXPECT_TRUE(game.s().controller->IsTutorial());
  EXPECT_EQ(game.s().model->currentCityModel.GetID(), "city_1");
  EXPECT_EQ(balance().GetBuildingUnlockCost(nullptr), 100u);
  EXPECT_EQ(balance().cashModel.Amount(), 250u);
  EXPECT_EQ(balance().gemModel.Amount(), 3u);
  EXPECT_EQ(balance().parcelsModel.Amount(), 0u);
  hx::LogCapture log;
  game.Deliver();  // counter 1, not a multiple of 3: the first-parcel gem all the same
  EXPECT_EQ(log.Count("effect gems x1 at (1, 5, 3) toward Player"), 1u);
}

}  // namespace
}  // namespace hexpress::test
