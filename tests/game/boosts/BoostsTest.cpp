// Boosts on the shipped scene: a rent counts down from the rent's length in the HUD and
// switches to the rented courier after the wait; at 0 the default courier is back within the
// same frame and ON_BOOST says false once; time left lengthens the next rent; a restart keeps
// the stored time but starts idle; a boost that ran out during the wait leaves no rented
// courier behind.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Api.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/boosts/BoostsController.h"
#include "game/boosts/BoostsView.h"
#include "game/core/ApplicationContext.h"
#include "game/core/HudRecords.h"
#include "game/units/PlayerView.h"
#include "tests/support/GameRun.h"

namespace hexpress::test {
namespace {

// Each test starts the game anew and runs three frames before its body. The accessors look their
// objects up on each call instead of keeping them, so they still work after a test has reloaded
// the scene.
class Boosts : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(run.Frames(3)); }

  ApplicationContext& App() { return *hx::FindObjectOfType<ApplicationContext>(); }
  BoostsController& Controller() { return *hx::FindObjectOfType<BoostsController>(); }
  BoostsHud& Hud() { return *App().view->boostsHud; }
  PlayerView& Player() { return *App().view->playerView; }
  const UnitConfig* Courier(const std::string& id) {
    // Empty entries in the list are skipped. An unknown ID gives null, which a test should check
    // before it reads the result's fields.
    for (const UnitConfig* c : App().globalConfigs->playerConfigs)
      if (c && c->ID == id) return c;
    return nullptr;
  }
  // Seconds of frames at the run's step.
  void Seconds(float s) { ASSERT_TRUE(run.Frames(static_cast<int>(std::lround(s * 60)))); }
  // The fallback of -1 tells a missing entry from a stored 0, which is what a finished boost
  // leaves.
  static float StoredLeft() { return hx::Settings::Get().GetFloat("BoostTimeLeft", -1.0f); }
  void Record() {
    boosts.clear();
    // This adds a listener and removes none, so call it once per test. After a second call each
    // event would be recorded twice.
    Controller().ON_BOOST.Add([this](bool on) { boosts.push_back(on); });
  }

  GameRun run;
  std::vector<bool> boosts;  // ON_BOOST as raised since Record()
};

TEST_F(Boosts, ShippedCouriersEachHaveTheirOwnLookAndSpeed) {
  const auto& configs = App().globalConfigs->playerConfigs;
  ASSERT_GE(configs.size(), 4u);
  const UnitConfig* def = App().globalConfigs->defaultPlayerConfig;
  ASSERT_NE(def, nullptr);
  int faster = 0;
  for (size_t i = 0; i < configs.size(); ++i) {
    ASSERT_NE(configs[i], nullptr);
    // Compares each pair once. Couriers must differ in ID, skin and speed alike.
    for (size_t j = 0; j < i; ++j) {
      EXPECT_NE(configs[i]->ID, configs[j]->ID);
      EXPECT_NE(configs[i]->skin, configs[j]->skin) << configs[i]->ID << " looks like " << configs[j]->ID;
      EXPECT_NE(configs[i]->speed, configs[j]->speed);
    }
    if (configs[i]->speed > def->speed) ++faster;
  }
  EXPECT_GE(faster, 3);
}

TEST_F(Boosts, ARentCountsDownSwitchesAfterTheWaitAndEndsWithTheDefaultCourier) {
  BoostsController& boostsCtl = Controller();
  const UnitConfig* rented = Courier("courier_runner");
  ASSERT_NE(rented, nullptr);
  const UnitConfig* def = App().globalConfigs->defaultPlayerConfig;
  // No rent has been stored yet, so the fallback value comes back.
  EXPECT_EQ(StoredLeft(), -1.0f) << "absent";
  EXPECT_FALSE(Hud().boostInfoHolder->activeSelf());
  EXPECT_FALSE(Hud().barBoostTimeLeft->gameObject().activeSelf());
  ASSERT_LT(boostsCtl.waitTime, 2.0f);
  Record();

  boostsCtl.StartBoost(rented);
  EXPECT_TRUE(boostsCtl.isBoostNow);
  EXPECT_FLOAT_EQ(boostsCtl.BoostTimeLeft(), 120.0f);
  EXPECT_FLOAT_EQ(boostsCtl.TotalBoostDuration(), 120.0f);
  EXPECT_EQ(StoredLeft(), 120.0f);
  ASSERT_TRUE(run.Frames(1));
  EXPECT_EQ(Player().model.Config(), def) << "the courier waits waitTime before it changes";
  // One frame leaves 119.98 s, and the label drops the fraction: 1min59s.
  EXPECT_EQ(Hud().boostTimeLeftText->text, "1min59s");
  EXPECT_GT(Hud().barBoostTimeLeft->fillAmount(), 0.99f);

  Seconds(boostsCtl.waitTime + 0.1f);
  EXPECT_EQ(Player().model.Config(), rented);
  EXPECT_FLOAT_EQ(Player().model.GetSpeed(), rented->speed);
  // The event comes with the switch and not with StartBoost, as the test of a boost that runs out
  // during the wait also shows.
  EXPECT_EQ(boosts, std::vector<bool>{true});
  EXPECT_TRUE(Hud().boostInfoHolder->activeSelf());
  EXPECT_TRUE(Hud().barBoostTimeLeft->gameObject().activeSelf());

  // The label counts down and the bar shrinks; the store follows within a second.
  Seconds(10);
  const float left = boostsCtl.BoostTimeLeft();
  // The 11.1 s are 10 plus waitTime + 0.1, so this figure holds for a waitTime of 1. The extra
  // 1/60 is the single frame run first. About 108.88 s remain, shown as 1min48s.
  EXPECT_NEAR(left, 120.0f - 11.1f - 1.0f / 60, 0.05f);
  EXPECT_EQ(Hud().boostTimeLeftText->text, "1min48s");
  EXPECT_NEAR(Hud().barBoostTimeLeft->fillAmount(), left / 120.0f, 1e-4f);
  // The store isn't written in each frame. It may lag by up to a second, and the 0.05 allows for
  // the frame steps.
  EXPECT_NEAR(StoredLeft(), left, 1.05f);

  // The end: the frame that crosses 0 brings the default courier back.
  boostsCtl.SetBoostTimeLeft(0.5f / 60);
  ASSERT_TRUE(run.Frames(1));
  EXPECT_FALSE(boostsCtl.isBoostNow);
  EXPECT_EQ(Player().model.Config(), def);
  EXPECT_EQ(boosts, (std::vector<bool>{true, false}));
  EXPECT_FALSE(Hud().boostInfoHolder->activeSelf());
  EXPECT_FALSE(Hud().barBoostTimeLeft->gameObject().activeSelf());
  EXPECT_EQ(StoredLeft(), 0.0f) << "never stored below 0";
  Seconds(1);
  EXPECT_EQ(boosts, (std::vector<bool>{true, false})) << "raised once";
}

TEST_F(Boosts, TimeLeftLengthensTheNextRentAndIdleWritesRaiseNothing) {
  BoostsController& boostsCtl = Controller();
  int changes = 0;
  boostsCtl.ON_BOOST_TIME_LEFT_CHANGED.Add([&](float, float) { ++changes; });
  Record();
  // No rent is running, so these writes change the time without raising an event or starting a
  // boost. The last one leaves the 30 s that the rent below adds to its own 120.
  boostsCtl.SetBoostTimeLeft(30);
  boostsCtl.SetBoostTimeLeft(-5);
  boostsCtl.SetBoostTimeLeft(30);
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(boosts.empty());
  EXPECT_FALSE(boostsCtl.isBoostNow);

  boostsCtl.StartBoost(Courier("courier_rider"));
  EXPECT_FLOAT_EQ(boostsCtl.BoostTimeLeft(), 150.0f);
  EXPECT_FLOAT_EQ(boostsCtl.TotalBoostDuration(), 150.0f);
  ASSERT_TRUE(run.Frames(1));
  // 150 s less one frame is 149.98 s, again with the fraction dropped.
  EXPECT_EQ(Hud().boostTimeLeftText->text, "2min29s");
  EXPECT_GT(Hud().barBoostTimeLeft->fillAmount(), 0.99f);

  // A second rent while the first runs: the sum is the bar's new full length, and the
  // newest courier takes over.
  Seconds(2);
  const float before = boostsCtl.BoostTimeLeft();
  boostsCtl.StartBoost(Courier("courier_flash"));
  // About 147.98 s remain at this point, so the new full length is near 268 s and the bar starts
  // full again.
  EXPECT_FLOAT_EQ(boostsCtl.TotalBoostDuration(), before + 120.0f);
  Seconds(boostsCtl.waitTime + 0.1f);
  EXPECT_EQ(Player().model.Config(), Courier("courier_flash"));
}

TEST_F(Boosts, ARestartKeepsTheStoredTimeButStartsIdle) {
  Controller().StartBoost(Courier("courier_runner"));
  Seconds(3);
  // Read from the store, not from the controller. The two can differ by up to a second, and the
  // stored value is the one that survives the reload.
  const float stored = StoredLeft();
  EXPECT_NEAR(stored, Controller().BoostTimeLeft(), 1.05f);
  EXPECT_LT(stored, 120.0f);
  App().controller->ReloadScene();
  ASSERT_TRUE(run.Frames(3));
  EXPECT_FALSE(Controller().isBoostNow);
  EXPECT_FLOAT_EQ(Controller().BoostTimeLeft(), stored);
  EXPECT_EQ(Player().model.Config(), App().globalConfigs->defaultPlayerConfig);
  EXPECT_FALSE(Hud().boostInfoHolder->activeSelf());
  Controller().StartBoost(Courier("courier_runner"));
  // The kept time isn't lost by starting idle: the next rent adds its 120 s to it.
  EXPECT_FLOAT_EQ(Controller().BoostTimeLeft(), stored + 120.0f);
}

TEST_F(Boosts, ABoostThatRunsOutDuringTheWaitLeavesNoRentedCourier) {
  Record();
  Controller().StartBoost(Courier("courier_runner"));
  // Writing 0 while a boost runs ends it at once, before the wait is over and the courier has
  // changed.
  Controller().SetBoostTimeLeft(0);
  // Runs past the end of the wait, when a switch still pending would have put the rented courier
  // in place.
  Seconds(Controller().waitTime + 0.5f);
  EXPECT_EQ(Player().model.Config(), App().globalConfigs->defaultPlayerConfig);
  // A lone false: the true that goes with the switch was never raised, but the end of the boost
  // still was.
  EXPECT_EQ(boosts, std::vector<bool>{false});
}

TEST_F(Boosts, AZeroLengthBarReadsEmpty) {
  BoostsView& view = *hx::FindObjectOfType<BoostsView>(true);
  // A total of 0 would make the bar's share 0 / 0. The bar must read 0 instead, and the label
  // shows seconds alone.
  view.OnBoostTimeLeftChanged(0, 0);
  EXPECT_EQ(Hud().barBoostTimeLeft->fillAmount(), 0.0f);
  EXPECT_EQ(Hud().boostTimeLeftText->text, "0s");
}

TEST_F(Boosts, TheBoostAreaHidesDuringTheTutorial) {
  App().controller->SetIsTutorial(true);
  EXPECT_FALSE(Hud().boostHolder->activeSelf());
  App().controller->SetIsTutorial(false);
  EXPECT_TRUE(Hud().boostHolder->activeSelf());
  // Leaving the tutorial brings back the area as a whole. The rent's own info stays hidden,
  // because no rent is running.
  EXPECT_FALSE(Hud().boostInfoHolder->activeSelf());
}

}  // namespace
}  // namespace hexpress::test
