// The first-run tutorial as a new player meets it, on the shipped scene from an empty data
// folder, driven through the real input system: the finger until the first touch, the note
// over the sender that follows the camera, the note over the receiver's radar icon once the
// parcel is in hand, and the first delivery that ends it for this run and the next.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Api.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Canvas.h"
#include "game/city/BuildingView.h"
#include "game/city/LivingHouseView.h"
#include "game/core/ApplicationContext.h"
#include "game/ui/TutorialController.h"
#include "game/units/EnemyView.h"
#include "game/units/PlayerView.h"
#include "game/units/ReceiverView.h"
#include "game/units/SenderView.h"
#include "tests/support/GameRun.h"

namespace hexpress::test {
namespace {

constexpr int kWalkLimit = 60 * 30;

ApplicationContext* Ctx() { return hx::FindObjectOfType<ApplicationContext>(); }
TutorialHud& Hud() { return *Ctx()->view->tutorialHud; }
TutorialController* Tutorial() { return hx::FindObjectOfType<TutorialController>(); }
PlayerView* Courier() { return hx::FindObjectOfType<PlayerView>(); }
bool Shows(const hx::Ref<hx::GameObject>& go) { return go && go->activeInHierarchy(); }
hx::Vec2 Xy(const hx::Ref<hx::GameObject>& go) {
  const hx::Vec3 p = go->transform().position();
  return {p.x, p.y};
}

// Where the first note belongs now: 2.5 units above the sender, on the screen.
hx::Vec2 AboveSender() {
  const hx::Vec3 p =
      hx::Camera::main()->WorldToScreenPoint(Tutorial()->senderView->transform().position() + hx::Vec3(0, 2.5f, 0));
  return {p.x, p.y};
}

float CanvasScale() {
  const auto* canvas = Hud().canvasTutorial->transform().GetComponentInParent<hx::Canvas>();
  return canvas->ScaleFor({float(hx::Screen::width()), float(hx::Screen::height())});
}

class Tutorial_ : public ::testing::Test {
 protected:
  void SetUp() override {
    run = std::make_unique<GameRun>();
    ASSERT_TRUE(run->Frames(3));
  }

  // A finger on the stick pushed toward `target`'s ground position, aimed again every few
  // frames, until `until` says so; then the finger comes up.
  bool WalkTo(hx::Transform& target, const std::function<bool()>& until) {
    run->RunScript("down 0 0.5 0.75\nwait 1\nmove 0 0.5 0.749\n");
    bool reached = false;
    for (int frames = 0; frames < kWalkLimit && !reached; frames += 6) {
      const hx::Vec3 d = target.position() - Courier()->transform().position();
      const hx::Vec2 push = hx::math::SafeNormalize(hx::Vec2(d.x, d.z)) * 0.12f;
      char script[96];
      std::snprintf(script, sizeof script, "move 0 %.4f %.4f\n", 0.5 + push.x, 0.749 - push.y);
      run->Play(script);
      for (int i = 0; i < 6 && !reached; ++i) {
        if (!run->Frames(1)) return false;
        reached = until();
      }
    }
    run->RunScript("up 0\n");
    return reached;
  }
  bool CarriesParcel() { return Courier()->PlayerHasParcel(); }

  std::unique_ptr<GameRun> run;
};

TEST_F(Tutorial_, AFreshInstallShowsTheFingerAndTheFirstNoteAndHoldsBackBuildings) {
  EXPECT_EQ(run->Stored("tutorial_status"), "(absent)");
  ASSERT_TRUE(Ctx()->controller->IsTutorial());
  EXPECT_TRUE(Tutorial()->isActiveAndEnabled());
  EXPECT_TRUE(Shows(Hud().canvasTutorial));
  EXPECT_TRUE(Shows(Hud().fingerIcon));
  EXPECT_TRUE(Shows(Hud().note));
  EXPECT_FALSE(Shows(Hud().noteB));
  // Buildings for sale are hidden while the tutorial runs (the houses people live in stay).
  std::vector<BuildingView*> buildings;
  hx::FindObjectsOfType(buildings);
  ASSERT_FALSE(buildings.empty());
  for (BuildingView* b : buildings) {
    if (dynamic_cast<LivingHouseView*>(b)) continue;
    EXPECT_FALSE(Shows(b->skin)) << b->name();
    EXPECT_FALSE(Shows(b->skinLocked)) << b->name();
  }
  // The notes' texts are on show, inside the screen.
  for (const char* text : {"Grab the parcel!"}) {
    bool found = false;
    for (const hx::UiElementInfo& e : run->Ui()) {
      if (e.text != text) continue;
      found = true;
      EXPECT_GE(e.min.x, 0) << text;
      EXPECT_LE(e.min.x + e.size.x, float(hx::Screen::width())) << text;
    }
    EXPECT_TRUE(found) << text;
  }
}

TEST_F(Tutorial_, TheFirstTouchAnywhereHidesTheFingerForGood) {
  ASSERT_TRUE(run->RunScript("wait 5\n"));
  EXPECT_TRUE(Shows(Hud().fingerIcon));
  ASSERT_TRUE(run->RunScript("tap 0.9 0.95\nwait 2\n"));  // a corner, far from any button
  EXPECT_FALSE(Shows(Hud().fingerIcon));
  EXPECT_TRUE(Tutorial()->_isTouched);
  EXPECT_TRUE(Shows(Hud().note));  // the note stays until the pickup
  ASSERT_TRUE(run->RunScript("tap 0.5 0.5\nwait 30\ndrag 0.5 0.7 0.6 0.7 10\nwait 10\n"));
  EXPECT_FALSE(Shows(Hud().fingerIcon));
}

TEST_F(Tutorial_, PickupThenDeliveryWalkTheThreeStagesAndEndTheTutorialForGood) {
  const hx::Vec2 start = Xy(Hud().note);
  EXPECT_NEAR(hx::math::Distance(start, AboveSender()), 0, 1.0f);

  // Walking away moves the camera; the note stays over the sender, the second stays hidden.
  hx::Transform& sender = Tutorial()->senderView->transform();
  hx::Transform& receiver = Tutorial()->receiverView->transform();
  hx::Vec2 farthest = start;
  hx::GameObject* away = hx::Find("Receiver G (envelope)");  // the other way from the sender
  ASSERT_NE(away, nullptr);
  WalkTo(away->transform(), [&] {
    if (hx::math::Distance(Xy(Hud().note), start) > hx::math::Distance(farthest, start)) farthest = Xy(Hud().note);
    return hx::math::Distance(Courier()->transform().position(), sender.position()) > 6;
  });
  ASSERT_TRUE(run->Frames(90));  // the camera settles
  EXPECT_GT(hx::math::Distance(farthest, start), 40.0f);
  EXPECT_NEAR(hx::math::Distance(Xy(Hud().note), AboveSender()), 0, 1.0f);
  EXPECT_TRUE(Shows(Hud().note));
  EXPECT_FALSE(Shows(Hud().noteB));
  EXPECT_FALSE(CarriesParcel());

  // The pickup: the first note goes, the second sits 30 canvas units above the icon.
  ASSERT_TRUE(WalkTo(sender, [&] { return CarriesParcel(); }));
  ASSERT_TRUE(run->Frames(90));
  EXPECT_TRUE(Tutorial()->_isGetParcel);
  EXPECT_FALSE(Shows(Hud().note));
  ASSERT_TRUE(Shows(Hud().noteB));
  hx::GameObject* icon = Tutorial()->receiverView->GetUIParcelIcon();
  ASSERT_NE(icon, nullptr);
  const hx::Vec3 iconAt = icon->transform().position();
  EXPECT_NEAR(Xy(Hud().noteB).x, iconAt.x, 0.5f);
  EXPECT_NEAR(Xy(Hud().noteB).y, iconAt.y + 30 * CanvasScale(), 0.5f);
  // Its card stays on the screen even with the icon at the border.
  const hx::Rect card = Tutorial()->noteBCard->worldRect();
  EXPECT_GE(card.min.x, 0);
  EXPECT_LE(card.max().x, float(hx::Screen::width()));
  EXPECT_LE(card.max().y, float(hx::Screen::height()));
  // No enemy comes for a parcel picked up in the tutorial.
  std::vector<EnemyView*> enemies;
  hx::FindObjectsOfType(enemies);
  EXPECT_TRUE(enemies.empty());

  // The delivery ends it: the layer goes, the status is stored.
  hx::LogCapture log;
  ASSERT_TRUE(WalkTo(receiver, [&] { return log.Contains("GameController. OnParcelDeliveredFireEvent"); }));
  ASSERT_TRUE(run->Frames(2));
  EXPECT_FALSE(Ctx()->controller->IsTutorial());
  EXPECT_FALSE(Shows(Hud().canvasTutorial));
  EXPECT_FALSE(Tutorial()->enabled());
  EXPECT_EQ(hx::Settings::Get().GetInt("tutorial_status", -1), 0);

  // The next start shows no tutorial, and the buildings are there.
  hx::ReloadScene();
  ASSERT_TRUE(run->Frames(3));
  EXPECT_FALSE(Ctx()->controller->IsTutorial());
  EXPECT_FALSE(Shows(Hud().canvasTutorial));
  EXPECT_FALSE(Tutorial()->isActiveAndEnabled());
  std::vector<BuildingView*> buildings;
  hx::FindObjectsOfType(buildings);
  int shown = 0;
  for (BuildingView* b : buildings) shown += Shows(b->skin) || Shows(b->skinLocked);
  EXPECT_GT(shown, 0);
}

TEST_F(Tutorial_, APickupBeforeAnyTouchShowsTheFingerAndTheSecondNoteTogether) {
  // The courier gets its parcel without the primary pointer ever going down this run.
  Ctx()->controller->OnPlayerGetParcelFireEvent(Tutorial()->receiverView->parcelModel.Config());
  ASSERT_TRUE(run->Frames(2));
  EXPECT_TRUE(Shows(Hud().fingerIcon));
  EXPECT_FALSE(Shows(Hud().note));
  EXPECT_TRUE(Shows(Hud().noteB));
}

TEST_F(Tutorial_, ASenderBehindTheCameraHidesTheNoteInsteadOfMirroringIt) {
  hx::Camera* camera = hx::Camera::main();
  hx::Transform& sender = Tutorial()->senderView->transform();
  const hx::Vec3 home = sender.position();
  sender.SetPosition(camera->transform().position() - camera->transform().forward() * 5.0f);
  ASSERT_TRUE(run->Frames(1));
  EXPECT_FALSE(Shows(Hud().note));
  sender.SetPosition(home);
  ASSERT_TRUE(run->Frames(1));
  EXPECT_TRUE(Shows(Hud().note));
}

TEST_F(Tutorial_, MissingSenderReceiverOrHudPartsSkipTheirPlacement) {
  hx::LogCapture log;
  TutorialController* t = Tutorial();
  const ParcelConfig* parcel = t->senderView->parcelModel.Config();
  const hx::Vec2 noteAt = Xy(Hud().note);
  t->senderView = nullptr;
  t->receiverView = nullptr;
  ASSERT_TRUE(run->RunScript("tap 0.9 0.95\nwait 5\n"));
  EXPECT_EQ(Xy(Hud().note), noteAt);
  Ctx()->controller->OnPlayerGetParcelFireEvent(parcel);
  ASSERT_TRUE(run->Frames(3));
  EXPECT_FALSE(Shows(Hud().note));
  Hud().noteB = nullptr;
  ASSERT_TRUE(run->Frames(3));
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

TEST(TutorialSwitchedOff, AFinishedTutorialOrOneTheSettingsForbidNeverShows) {
  GameRun run;
  ASSERT_TRUE(run.Frames(2));
  struct Case {
    const char* what;
    bool allowed;
    int status;
  } cases[] = {{"finished earlier", true, 0}, {"not allowed, never finished", false, 1}};
  for (const Case& c : cases) {
    hx::Settings::Get().SetInt("tutorial_status", c.status);
    hx::ReloadScene();
    ASSERT_TRUE(run.Frames(1));
    // The switch is scene data, read at start-up: flip it, then work the flag out again.
    Ctx()->gameSettings->showTutorial = c.allowed;
    Ctx()->controller->GetIsTutorial();
    ASSERT_TRUE(run.Frames(3));
    EXPECT_FALSE(Ctx()->controller->IsTutorial()) << c.what;
    EXPECT_FALSE(Shows(Hud().canvasTutorial)) << c.what;
    EXPECT_FALSE(Tutorial()->enabled()) << c.what;
  }
}

}  // namespace
}  // namespace hexpress::test
