// Buying buildings on the real first city, as a player does it: a finger on the stick walks
// the courier into the flower shop's site (input scripts through the real input system), the
// popup slides in after the squash, its "Unlock" button is tapped by name; and the automatic
// player buys the cheapest buildings through the same button. Prices, the licence and the
// skins after a reload are read from the store and the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/Api.h"
#include "engine/core/Log.h"
#include "engine/storage/Settings.h"
#include "game/city/BuildingView.h"
#include "game/core/ApplicationContext.h"
#include "game/economy/BalanceController.h"
#include "game/ui/BuildingLockedPopupWindow.h"
#include "game/ui/PopupWindowController.h"
#include "game/units/PlayerView.h"
#include "tests/support/GameRun.h"

namespace hexpress::test {
namespace {

constexpr int kLimit = 60 * 20;

BuildingView* Building(const char* name) {
  hx::GameObject* go = hx::Find(name);
  return go ? go->GetComponent<BuildingView>() : nullptr;
}

BuildingLockedPopupWindow* OpenPopup() {
  auto* popups = hx::FindObjectOfType<PopupWindowController>();
  BuildingLockedPopupWindow* popup = popups ? popups->GetActiveBuildingPopup() : nullptr;
  return popup && !popup->IsHiding() ? popup : nullptr;
}

hx::Vec3 CourierAt() { return hx::FindObjectOfType<PlayerView>()->transform().position(); }

// A run after the tutorial, with `cash` in the purse.
class RealScene : public ::testing::Test {
 protected:
  void Start(const char* cash, bool bot = false) {
    run = std::make_unique<GameRun>(GameRunOptions{.bot = bot});
    hx::Settings::Get().SetInt("tutorial_status", 0);
    hx::Settings::Get().SetString("currency_cash", cash);
    hx::ReloadScene();
    ASSERT_TRUE(run->Frames(3));
  }
  // Puts a finger on the stick and pushes it toward `building` (the ground's x and z are the
  // screen's right and up for the stick), until the popup is open or `until` says so.
  void WalkTo(const char* building, const std::function<bool()>& until) {
    const hx::Vec3 d = Building(building)->transform().position() - CourierAt();
    const hx::Vec2 push = glm::normalize(hx::Vec2(d.x, d.z)) * 0.12f;
    char script[160];
    std::snprintf(script, sizeof script, "down 0 0.5 0.75\nwait 1\nmove 0 0.5 0.749\nwait 1\nmove 0 %.4f %.4f\n",
                  0.5 + push.x, 0.749 - push.y);
    run->Play(script);
    run->RunUntil(until, kLimit);
    run->RunScript("up 0\n");
  }
  // Taps a UI element by name, then lets `frames` frames pass.
  void Tap(const char* name, int frames) {
    ASSERT_TRUE(run->RunScript(std::string("tap @") + name + "\n"));
    ASSERT_TRUE(run->Frames(frames));
  }
  std::string Stored(const char* key) { return run->Stored(key); }
  std::string StoredInt(const char* key) {
    return hx::Settings::Get().HasKey(key) ? std::to_string(hx::Settings::Get().GetInt(key, -1)) : "(absent)";
  }
  bool Shows(const char* building, const char* skin) {
    BuildingView* b = Building(building);
    hx::GameObject* s = std::string(skin) == "Skin" ? b->skin.Get() : b->skinLocked.Get();
    return s && s->activeInHierarchy();
  }

  std::unique_ptr<GameRun> run;
};

TEST_F(RealScene, WalkingInOpensThePopupAfterTheSquashAndTheButtonFollowsTheCash) {
  Start("99");
  ASSERT_TRUE(Shows("FlowerShop", "Site"));
  hx::LogCapture log;
  int enteredAt = -1, frame = 0;
  WalkTo("FlowerShop", [&] {
    ++frame;
    if (enteredAt < 0 && log.Contains("enter")) enteredAt = frame;
    return OpenPopup() != nullptr;
  });
  ASSERT_NE(OpenPopup(), nullptr);
  EXPECT_GE(frame - enteredAt, 5);  // the squash's 0.1 s came first
  ASSERT_TRUE(run->Frames(30));     // the slide is over
  const hx::UiElementInfo* unlock = run->FindUi("UnlockButton");
  ASSERT_NE(unlock, nullptr);
  EXPECT_FALSE(unlock->interactable);
  const hx::UiElementInfo* text = run->FindUi("Text");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "Unlock\n<sprite=0> 100");

  Tap("UnlockButton", 40);
  EXPECT_EQ(Stored("currency_cash"), "99");
  EXPECT_NE(OpenPopup(), nullptr);

  // The last coin of a delivery lands while the popup is open.
  auto* ctx = hx::FindObjectOfType<ApplicationContext>();
  ctx->controller->balanceController->OnCurrencyDestroyed(&ctx->model->balanceModel.cashModel);
  ASSERT_TRUE(run->Frames(1));
  EXPECT_TRUE(run->FindUi("UnlockButton")->interactable);
  Tap("UnlockButton", 60);
  EXPECT_EQ(Stored("currency_cash"), "0");
  EXPECT_EQ(StoredInt("licence_number"), "2");
  EXPECT_EQ(StoredInt("Flower Shop"), "1");
  EXPECT_TRUE(Shows("FlowerShop", "Skin"));
  EXPECT_FALSE(Shows("FlowerShop", "Site"));
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

TEST_F(RealScene, WalkingOutBeforePressingChangesNothing) {
  Start("500");
  WalkTo("FlowerShop", [] { return OpenPopup() != nullptr; });
  ASSERT_NE(OpenPopup(), nullptr);
  WalkTo("PostOffice", [] { return OpenPopup() == nullptr && !Building("FlowerShop")->IsPlayerInside(); });
  ASSERT_TRUE(run->Frames(30));
  EXPECT_EQ(OpenPopup(), nullptr);
  EXPECT_EQ(Stored("currency_cash"), "500");
  EXPECT_EQ(StoredInt("licence_number"), "(absent)");
  EXPECT_EQ(StoredInt("Flower Shop"), "(absent)");
}

TEST_F(RealScene, PressingAndWalkingOutAtOnceStillBuys) {
  Start("500");
  WalkTo("FlowerShop", [] { return OpenPopup() != nullptr; });
  ASSERT_TRUE(run->Frames(30));
  Tap("UnlockButton", 0);
  WalkTo("PostOffice", [] { return !Building("FlowerShop")->IsPlayerInside(); });
  ASSERT_TRUE(run->Frames(30));
  EXPECT_EQ(Stored("currency_cash"), "400");
  EXPECT_EQ(StoredInt("Flower Shop"), "1");
}

TEST_F(RealScene, TheBotBuysTwoBuildingsAtTheGrowingPriceAndTheyStayBought) {
  Start("205", /*bot=*/true);
  run->RunUntil([&] { return run->bot().purchases() >= 2; }, 60 * 60);
  ASSERT_EQ(run->bot().purchases(), 2);
  ASSERT_TRUE(run->Frames(30));
  EXPECT_EQ(StoredInt("licence_number"), "3");
  EXPECT_EQ(Stored("currency_cash"), "0");
  const std::vector<std::string>& pressed = run->bot().hand().pressed();
  EXPECT_EQ(std::count(pressed.begin(), pressed.end(), "UnlockButton"), 2);

  std::vector<std::string> bought;
  std::vector<BuildingView*> all;
  hx::FindObjectsOfType(all);
  for (BuildingView* b : all)
    if (b->model.GetIsAvailable() && !b->model.GetDefaultStatus()) bought.push_back(b->gameObject().name());
  ASSERT_EQ(bought.size(), 2u);

  run->botOn = false;
  hx::ReloadScene();
  ASSERT_TRUE(run->Frames(2));
  for (const std::string& name : bought) {
    EXPECT_TRUE(Shows(name.c_str(), "Skin")) << name;
    EXPECT_FALSE(Shows(name.c_str(), "Site")) << name;
  }
}

}  // namespace
}  // namespace hexpress::test
