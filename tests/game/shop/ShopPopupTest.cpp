// The equipment shop as a player meets it, on the shipped scene through the real input
// system: the HUD's shop button opens it with the couriers on their slots, the centre one
// largest and named; a drag moves the carousel and it snaps to the slot nearest the centre; a
// fast fling coasts until it has slowed; the rent takes the gems, closes the shop and brings
// the rented courier after the wait; the button follows the gems; the blocker keeps a drag
// beside the shop from steering the courier; the picture goes with the shop.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Api.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiSystem.h"
#include "game/boosts/BoostsController.h"
#include "game/core/ApplicationContext.h"
#include "game/core/HudRecords.h"
#include "game/ui/EquipmentShopPopupWindow.h"
#include "game/ui/PopupWindowController.h"
#include "game/units/Joystick.h"
#include "game/units/PlayerView.h"
#include "tests/support/GameRun.h"

namespace hexpress::test {
namespace {

// Screen pixels from the top-left as script fractions.
std::string Fraction(hx::Vec2 px) {
  std::ostringstream s;
  s << px.x / float(hx::Screen::width()) << " " << px.y / float(hx::Screen::height());
  return s.str();
}

class Shop : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(run.Frames(3)); }

  ApplicationContext& App() { return *hx::FindObjectOfType<ApplicationContext>(); }
  BoostsController& Boosts() { return *hx::FindObjectOfType<BoostsController>(); }
  PlayerView& Player() { return *App().view->playerView; }
  CurrencyModel& Gems() { return App().model->balanceModel.gemModel; }
  // The shop on show, or nullptr.
  EquipmentShopPopupWindow* Open() {
    std::vector<EquipmentShopPopupWindow*> all;
    hx::FindObjectsOfType(all);
    for (EquipmentShopPopupWindow* shop : all)
      if (!shop->gameObject().destroying()) return shop;
    return nullptr;
  }
  // Taps the HUD's shop button and lets the shop grow in and settle.
  EquipmentShopPopupWindow& OpenShop() {
    EXPECT_TRUE(run.RunScript("tap @ShopButton\n"));
    // Grown in and settled: the show animation's overshoot has come back to 1.
    int settledFor = 0;
    run.RunUntil(
        [&] {
          EquipmentShopPopupWindow* shop = Open();
          const bool settled = shop && shop->IsShown() && shop->transform().localScale().x == 1.0f;
          settledFor = settled ? settledFor + 1 : 0;
          return settledFor > 5;
        },
        240);
    EquipmentShopPopupWindow* shop = Open();
    EXPECT_NE(shop, nullptr);
    return *shop;
  }
  // One slot's spacing on the screen, in pixels.
  float SlotPixels(EquipmentShopPopupWindow& shop) {
    const hx::Vec3 a = shop.Items()[0]->transform().position();
    const hx::Vec3 b = shop.Items()[1]->transform().position();
    return b.x - a.x;
  }
  // A slow drag across the carousel by `dx` pixels, held still before the finger lifts.
  std::string SlowDrag(float dx) {
    const hx::UiElementInfo* band = run.FindUi("Carousel");
    EXPECT_NE(band, nullptr);
    const hx::Vec2 from = band ? band->Centre() : hx::Vec2(0);
    std::string s = "down 0 " + Fraction(from) + "\n";
    constexpr int kSteps = 40;
    for (int i = 1; i <= kSteps; ++i)
      s += "wait 1\nmove 0 " + Fraction(from + hx::Vec2(dx * float(i) / kSteps, 0)) + "\n";
    // Held still before the lift (a wait counts only when a command follows it).
    return s + "wait 30\nup 0\n";
  }
  float ContentX(EquipmentShopPopupWindow& shop) { return shop.Content()->anchoredPosition().x; }

  GameRun run;
};

TEST_F(Shop, OpensWithEveryCourierOnItsSlotTheCentreOneLargestAndNamed) {
  EquipmentShopPopupWindow& shop = OpenShop();
  const auto& configs = App().globalConfigs->playerConfigs;
  ASSERT_EQ(shop.Items().size(), configs.size());
  ASSERT_GE(configs.size(), 4u);
  const CarouselTuning tuning = shop.Tuning();
  const float templateX = 0;
  for (size_t i = 0; i < configs.size(); ++i) {
    hx::GameObject* slot = shop.Items()[i].Get();
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->name(), "ShopSlot_" + configs[i]->ID);
    EXPECT_FLOAT_EQ(slot->transform().localPosition().x, templateX + float(i) * tuning.itemOffset);
    EXPECT_FLOAT_EQ(shop.ItemPositions()[i].x, -slot->transform().localPosition().x);
    const auto* view = slot->GetComponent<UnitView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->model.Config(), configs[i]);
    EXPECT_NE(view->skinUnit.Get(), nullptr) << "the slot shows the courier's own skin";
    EXPECT_FLOAT_EQ(slot->transform().localScale().x, i == 0 ? tuning.maxScale : tuning.minScale) << i;
  }
  EXPECT_EQ(shop.SelectedItemID(), 0);
  // The centre trigger named the first courier, whose figure stands in it.
  EXPECT_EQ(shop.GetCandidate().Config(), configs[0]);
  const hx::UiElementInfo* name = run.FindUi("UnitName");
  ASSERT_NE(name, nullptr);
  // The courier's own name, as a player reads it, not its record's ID.
  EXPECT_FALSE(configs[0]->displayName.empty());
  EXPECT_EQ(name->text, configs[0]->displayName);
  const hx::UiElementInfo* info = run.FindUi("RentInfo");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->text, "Rent for 2min");
  // The shop's camera draws into a picture the size of the screen, which the raw image shows.
  ASSERT_NE(shop.Target(), nullptr);
  EXPECT_EQ(shop.Target()->width(), hx::Screen::width());
  EXPECT_EQ(shop.Target()->height(), hx::Screen::height());
  EXPECT_EQ(shop.ShopCamera()->targetTexture(), shop.Target());
  EXPECT_NE(hx::Camera::main(), shop.ShopCamera());
}

TEST_F(Shop, ADragMovesTheSlotsAndSnapsToTheNearestWhichIsLargest) {
  EquipmentShopPopupWindow& shop = OpenShop();
  const float step = SlotPixels(shop);
  ASSERT_GT(step, 0);
  // Left by a little more than one slot: the second slot is nearest the centre at the release.
  const float before = shop.Items()[1]->transform().position().x;
  hx::ScriptPlayer& drag = run.Play(SlowDrag(-step * 1.2f));
  bool scrolled = false;
  run.RunUntil(
      [&] {
        scrolled = scrolled || shop.IsScrolling();
        return drag.finished();
      },
      400);
  EXPECT_TRUE(scrolled) << "the drag's begin reached the carousel";
  EXPECT_FALSE(shop.IsScrolling()) << "and its end";
  EXPECT_LT(shop.Items()[1]->transform().position().x, before - step) << "the slots followed the finger";
  const float target = shop.ItemPositions()[1].x;
  run.RunUntil([&] { return std::fabs(ContentX(shop) - target) < 0.01f; }, 300);
  EXPECT_NEAR(ContentX(shop), target, 0.01f) << "snapped back onto the second slot";
  ASSERT_TRUE(run.Frames(5));
  EXPECT_EQ(shop.SelectedItemID(), 1);
  const CarouselTuning tuning = shop.Tuning();
  for (size_t i = 0; i < shop.Items().size(); ++i)
    EXPECT_NEAR(shop.Items()[i]->transform().localScale().x, i == 1 ? tuning.maxScale : tuning.minScale, 0.01f) << i;
  EXPECT_EQ(shop.GetCandidate().GetID(), App().globalConfigs->playerConfigs[1]->ID);
  EXPECT_EQ(run.FindUi("UnitName")->text, App().globalConfigs->playerConfigs[1]->displayName);
}

TEST_F(Shop, AFastFlingCoastsUnsnappedUntilItSlowsThenSettlesOnASlot) {
  EquipmentShopPopupWindow& shop = OpenShop();
  hx::ScrollView& scroll = *shop.Scroll();
  const float step = SlotPixels(shop);
  const hx::Vec2 from = run.FindUi("Carousel")->Centre() + hx::Vec2(step, 0);
  // A flick: a slot's width in three frames, released while moving.
  std::string flick = "down 0 " + Fraction(from) + "\n";
  for (int i = 1; i <= 3; ++i) flick += "wait 1\nmove 0 " + Fraction(from - hx::Vec2(step * float(i) / 3, 0)) + "\n";
  flick += "up 0\n";
  ASSERT_TRUE(run.RunScript(flick));
  const float velocity = shop.Tuning().velocity;
  ASSERT_GT(std::fabs(scroll.velocity().x), velocity) << "released fast";
  // While it is fast the carousel leaves it alone: it keeps moving the way it was thrown.
  int fastFrames = 0;
  float last = ContentX(shop);
  while (std::fabs(scroll.velocity().x) > velocity && fastFrames < 300) {
    ASSERT_TRUE(run.Frames(1));
    const float now = ContentX(shop);
    if (std::fabs(scroll.velocity().x) > velocity) {
      EXPECT_LT(now, last) << "frame " << fastFrames;
    }
    last = now;
    ++fastFrames;
  }
  EXPECT_GT(fastFrames, 3);
  // Slowed: inertia goes off and the content settles exactly on the nearest slot.
  ASSERT_TRUE(run.Frames(120));
  EXPECT_FALSE(scroll.inertia);
  const float settled = ContentX(shop);
  EXPECT_NEAR(settled, shop.ItemPositions()[static_cast<size_t>(shop.SelectedItemID())].x, 0.01f);
  EXPECT_GT(shop.SelectedItemID(), 0) << "the fling carried it past the first slot";
}

TEST_F(Shop, TheCarouselStepSnapsOnlyAtOrBelowTheVelocity) {
  EquipmentShopPopupWindow& shop = OpenShop();
  hx::ScrollView& scroll = *shop.Scroll();
  const CarouselTuning tuning = shop.Tuning();
  const float y = shop.Content()->anchoredPosition().y;
  const float between = shop.ItemPositions()[1].x + tuning.itemOffset * 0.3f;  // nearest: slot 1
  struct Case {
    float speed;
    bool scrolling;
    bool snaps;
  };
  for (const Case c : {Case{1500, false, false}, Case{tuning.velocity + 1, false, false},
                       Case{tuning.velocity, false, true}, Case{0, false, true}, Case{0, true, false}}) {
    shop.Content()->SetAnchoredPosition({between, y});
    scroll.SetVelocity({c.speed, 0});
    shop.Scrolling(c.scrolling);
    shop.CarouselStep(0.02f);
    const float expected =
        c.snaps ? CarouselSmoothStep(between, shop.ItemPositions()[1].x, tuning.snapSpeed * 0.02f) : between;
    EXPECT_FLOAT_EQ(ContentX(shop), expected) << "speed " << c.speed << " dragging " << c.scrolling;
    EXPECT_EQ(shop.SelectedItemID(), 1);
  }
  shop.Scrolling(false);
}

TEST_F(Shop, RentingWithExactlyThePriceTakesTheGemsClosesAndDressesTheCourierAfterTheWait) {
  Gems().SetAmount(3);
  EquipmentShopPopupWindow& shop = OpenShop();
  ASSERT_TRUE(run.RunScript(SlowDrag(-SlotPixels(shop))));
  run.RunUntil(
      [&] { return shop.SelectedItemID() == 1 && std::fabs(ContentX(shop) - shop.ItemPositions()[1].x) < 0.01f; }, 300);
  const UnitConfig* rented = App().globalConfigs->playerConfigs[1];
  const UnitConfig* def = App().globalConfigs->defaultPlayerConfig;
  ASSERT_NE(rented, def);
  const hx::UiElementInfo* button = run.FindUi("RentButton");
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->interactable);
  EXPECT_EQ(run.FindUi("RentPrice")->text, "<sprite=1> 3");

  ASSERT_TRUE(run.RunScript("tap @RentButton\n"));
  EXPECT_EQ(Gems().Amount(), 0u);
  EXPECT_TRUE(Boosts().isBoostNow);
  EXPECT_EQ(Player().model.Config(), def) << "the courier changes only after the wait";
  run.RunUntil([&] { return Open() == nullptr; }, 60);
  EXPECT_EQ(Open(), nullptr) << "the shop closed";
  run.RunUntil([&] { return Player().model.Config() == rented; }, 120);
  EXPECT_EQ(Player().model.Config(), rented);
  EXPECT_FLOAT_EQ(Player().model.GetSpeed(), rented->speed);
  EXPECT_GT(Boosts().BoostTimeLeft(), 118.0f);
  EXPECT_LT(Boosts().BoostTimeLeft(), 120.0f);
}

// Whether the rent button and everything drawn on it (its edge, the price) is drawn grey;
// fails when none of them is on show.
::testing::AssertionResult RentButtonGreyed(bool greyed) {
  int seen = 0;
  for (const hx::UiNode& n : hx::UiSystem::Get()->tree().nodes()) {
    bool onButton = false;
    for (hx::Transform* t = &n.graphic->transform(); t && !onButton; t = t->parent())
      onButton = t->gameObject().name() == "RentButton";
    if (!onButton) continue;
    ++seen;
    if (n.greyed != greyed) return ::testing::AssertionFailure() << n.graphic->name() << " greyed " << n.greyed;
  }
  if (seen < 3) return ::testing::AssertionFailure() << "only " << seen << " graphics on the rent button";
  return ::testing::AssertionSuccess();
}

TEST_F(Shop, TheRentButtonFollowsTheGemsWhileTheShopIsOpen) {
  Gems().SetAmount(2);
  OpenShop();
  EXPECT_FALSE(run.FindUi("RentButton")->interactable);
  EXPECT_TRUE(RentButtonGreyed(true)) << "looks disabled";
  ASSERT_TRUE(run.RunScript("tap @RentButton\nwait 5\n"));
  EXPECT_EQ(Gems().Amount(), 2u) << "a disabled button rents nothing";
  EXPECT_FALSE(Boosts().isBoostNow);
  Gems().SetAmount(3);
  ASSERT_TRUE(run.Frames(1));
  EXPECT_TRUE(run.FindUi("RentButton")->interactable);
  EXPECT_TRUE(RentButtonGreyed(false)) << "looks enabled";
  Gems().SetAmount(1);
  ASSERT_TRUE(run.Frames(1));
  EXPECT_FALSE(run.FindUi("RentButton")->interactable);
  EXPECT_TRUE(RentButtonGreyed(true));
}

TEST_F(Shop, AnAdRewardForTheCandidateRentsFreeAndAnyOtherDoesNothing) {
  Gems().SetAmount(5);
  EquipmentShopPopupWindow& shop = OpenShop();
  shop.OnAdRewarded("nobody");
  EXPECT_FALSE(Boosts().isBoostNow);
  EXPECT_FALSE(shop.IsHiding());
  shop.OnAdRewarded(shop.GetCandidate().GetID());
  EXPECT_TRUE(Boosts().isBoostNow);
  EXPECT_TRUE(shop.IsHiding());
  EXPECT_EQ(Gems().Amount(), 5u) << "no gems taken";
}

TEST_F(Shop, NoCourierRecordRentsNothing) {
  // A configuration list with a hole: its slot has a courier without a record.
  App().globalConfigs->playerConfigs = {nullptr};
  Gems().SetAmount(3);
  hx::LogCapture log;
  EquipmentShopPopupWindow& shop = OpenShop();
  ASSERT_TRUE(run.RunScript("tap @RentButton\n"));
  ASSERT_TRUE(run.Frames(5));
  EXPECT_EQ(Gems().Amount(), 3u);
  EXPECT_FALSE(Boosts().isBoostNow);
  EXPECT_FALSE(shop.IsHiding());
  EXPECT_TRUE(log.Contains("EquipmentShopPopupWindow. No courier in the centre; nothing rented."));
}

TEST_F(Shop, TheBlockerKeepsADragBesideTheShopFromSteeringTheCourier) {
  const hx::Vec3 start = Player().transform().position();
  const std::string beside = "drag 0.5 0.97 0.5 0.75 30\n";
  EquipmentShopPopupWindow& shop = OpenShop();
  auto* popups = dynamic_cast<PopupWindowController*>(App().controller->popupWindowController.Get());
  ASSERT_NE(popups, nullptr);
  ASSERT_NE(popups->GetBlocker(), nullptr);
  EXPECT_TRUE(popups->GetBlocker()->activeInHierarchy());
  Joystick& stick = *hx::FindObjectOfType<Joystick>();
  bool steered = false;
  hx::ScriptPlayer* drag = &run.Play(beside);
  run.RunUntil(
      [&] {
        steered = steered || stick.IsTouched;
        return drag->finished();
      },
      200);
  EXPECT_FALSE(steered);
  EXPECT_LT(hx::math::Distance(Player().transform().position(), start), 0.05f) << "the courier stood still";

  // Closed: the blocker goes with the shop and the same drag walks the courier again.
  ASSERT_TRUE(run.RunScript("tap @CloseButton\n"));
  ASSERT_TRUE(run.Frames(30));
  EXPECT_EQ(Open(), nullptr);
  EXPECT_FALSE(popups->GetBlocker()->activeInHierarchy());
  (void)shop;
  drag = &run.Play(beside);
  run.RunUntil(
      [&] {
        steered = steered || stick.IsTouched;
        return drag->finished();
      },
      200);
  EXPECT_TRUE(steered);
  EXPECT_GT(hx::math::Distance(Player().transform().position(), start), 0.5f);
}

TEST_F(Shop, ThePictureIsReleasedWithTheShop) {
  EquipmentShopPopupWindow& shop = OpenShop();
  auto* image = shop.gameObject().GetComponentInChildren<hx::RawImage>();
  ASSERT_NE(image, nullptr);
  std::weak_ptr<hx::Texture> picture = image->texture();
  ASSERT_FALSE(picture.expired());
  ASSERT_TRUE(run.RunScript("tap @CloseButton\n"));
  ASSERT_TRUE(run.Frames(30));
  EXPECT_EQ(Open(), nullptr);
  EXPECT_TRUE(picture.expired());
  // Opened again: everything is made afresh, from the first slot.
  EquipmentShopPopupWindow& again = OpenShop();
  EXPECT_EQ(again.SelectedItemID(), 0);
  EXPECT_NE(again.Target(), nullptr);
}

}  // namespace
}  // namespace hexpress::test
