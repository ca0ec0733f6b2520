// Flying between cities as a player does it, on the real scene: a finger on the stick walks
// the courier into the airport (input scripts through the real input system), the airport
// popup lists every other city, and tapping a slot by name flies there: the tiles and the
// buildings swap, the city is stored, a carried parcel is dropped and the courier stands at
// the new city's landing spot, outside its airport. A city still to come does nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/Api.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/storage/Settings.h"
#include "game/city/AirportView.h"
#include "game/city/HexagonView.h"
#include "game/core/ApplicationContext.h"
#include "game/ui/AirportPopupWindow.h"
#include "game/units/Joystick.h"
#include "game/units/PlayerMovement.h"
#include "game/units/PlayerView.h"
#include "game/units/ReceiverView.h"
#include "game/units/SenderView.h"
#include "tests/support/GameRun.h"

namespace hexpress::test {
namespace {

constexpr int kLimit = 60 * 20;

template <class T>
std::vector<T*> All() {
  std::vector<T*> out;
  hx::FindObjectsOfType<T>(out);
  return out;
}

AirportPopupWindow* OpenAirportPopup() {
  for (AirportPopupWindow* popup : All<AirportPopupWindow>())
    if (!popup->IsHiding()) return popup;
  return nullptr;
}

hx::GameObject* Active(const char* name) {
  hx::GameObject* go = hx::Find(name);
  return go && go->activeInHierarchy() ? go : nullptr;
}

AirportView* ShownAirport() {
  for (AirportView* airport : All<AirportView>())
    if (airport->gameObject().activeInHierarchy()) return airport;
  return nullptr;
}

PlayerView* Courier() { return hx::FindObjectOfType<PlayerView>(); }
ApplicationContext* Ctx() { return hx::FindObjectOfType<ApplicationContext>(); }

class Travel : public ::testing::Test {
 protected:
  void Start() {
    run = std::make_unique<GameRun>();
    ASSERT_TRUE(run->PastTutorial());
  }
  // A finger on the stick pushes toward `target`, aimed again every few frames (the stick
  // turns the courier by screen pixels, so the push is made square on the screen), until
  // `until` says so; then it lifts (unless told to hold on).
  void WalkTo(hx::Vec3 target, const std::function<bool()>& until, bool lift = true) {
    run->RunScript("down 0 0.5 0.75\nwait 1\nmove 0 0.5 0.749\nwait 1\n");
    for (int frame = 0; frame < kLimit && !until(); frame += 4) {
      const hx::Vec3 d = target - Courier()->transform().position();
      if (glm::length(hx::Vec2(d.x, d.z)) < 1e-3f) break;
      const hx::Vec2 push = glm::normalize(hx::Vec2(d.x, d.z)) * 0.12f;
      char script[96];
      std::snprintf(script, sizeof script, "move 0 %.4f %.4f\nwait 3\n", 0.5 + push.x,
                    0.749 - push.y * hx::Screen::aspect());
      run->RunScript(script);
    }
    if (lift) run->RunScript("up 0\n");
  }
  void WalkIntoTheAirport() {
    AirportView* airport = ShownAirport();
    ASSERT_NE(airport, nullptr);
    WalkTo(airport->transform().position(), [] { return OpenAirportPopup() != nullptr; });
    ASSERT_NE(OpenAirportPopup(), nullptr);
    ASSERT_TRUE(run->Frames(20));  // grown in
  }
  void Tap(const std::string& name, int frames) {
    ASSERT_TRUE(run->RunScript("tap @" + name + "\n"));
    ASSERT_TRUE(run->Frames(frames));
  }
  std::unique_ptr<GameRun> run;
};

TEST_F(Travel, TheAirportListsTheOtherCitiesAndTheComingSoonOneDoesNothing) {
  Start();
  WalkIntoTheAirport();
  const hx::UiElementInfo* title = run->FindUi("Title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text, "some city some building");
  // Every city but the current one, in the order of the city models.
  std::vector<std::string> slots;
  for (const hx::UiElementInfo& e : run->Ui())
    if (e.name.rfind("Slot ", 0) == 0) slots.push_back(e.name);
  std::vector<std::string> expected;
  for (const CityModel& city : Ctx()->model->cityModels)
    if (city.GetID() != "harbour") expected.push_back("Slot " + city.GetID());
  EXPECT_EQ(slots, expected);
  EXPECT_EQ(slots, (std::vector<std::string>{"Slot hills", "Slot orchard", "Slot desert"}));
  ASSERT_NE(run->FindUi("Slot desert"), nullptr);
  EXPECT_FALSE(run->FindUi("Slot desert")->interactable);
  EXPECT_TRUE(run->FindUi("Slot hills")->interactable);

  Tap("Slot desert", 30);
  EXPECT_NE(OpenAirportPopup(), nullptr);
  EXPECT_EQ(run->Stored("current_city"), "(absent)");
  EXPECT_NE(Active("Tiles harbour"), nullptr);

  // Asked for in code, a city still to come or one the game does not know changes nothing.
  hx::LogCapture log;
  GameController* controller = Ctx()->controller.Get();
  CityConfig stranger;
  stranger.ID = "atlantis";
  controller->ChangeCurrentCity(Ctx()->model->cityModels.back());
  controller->ChangeCurrentCity(CityModel(&stranger));
  EXPECT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(Ctx()->model->currentCityModel.GetID(), "harbour");
  EXPECT_EQ(run->Stored("current_city"), "(absent)");

  Tap("CloseButton", 30);
  EXPECT_EQ(OpenAirportPopup(), nullptr);
}

TEST_F(Travel, FlyingToTheHillTownSwapsTheCityAndIsRestoredOnTheNextStart) {
  Start();
  WalkIntoTheAirport();
  const ParcelConfig* parcel = Ctx()->globalConfigs->parcelConfigs.front();
  Ctx()->controller->OnPlayerGetParcelFireEvent(parcel);
  ASSERT_TRUE(Courier()->PlayerHasParcel());
  hx::LogCapture log;

  Tap("Slot hills", 60);
  EXPECT_EQ(run->Stored("current_city"), "hills");
  EXPECT_EQ(OpenAirportPopup(), nullptr);
  EXPECT_TRUE(log.Contains("GameController. OnPlayerLostParcelFireEvent"));
  EXPECT_FALSE(Courier()->PlayerHasParcel());
  EXPECT_NE(Active("Tiles hills"), nullptr);
  EXPECT_EQ(Active("Tiles harbour"), nullptr);
  EXPECT_NE(Active("City hills"), nullptr);
  EXPECT_EQ(Active("City harbour"), nullptr);
  const hx::Vec3 landing = Ctx()->model->currentCityModel.GetAirportPlayerPosition();
  const hx::Vec3 at = Courier()->transform().position();
  EXPECT_NEAR(at.x, landing.x, 1e-3);
  EXPECT_NEAR(at.z, landing.z, 1e-3);
  // The landing spot is outside the new airport: its popup does not open by itself.
  ASSERT_NE(ShownAirport(), nullptr);
  EXPECT_FALSE(ShownAirport()->IsPlayerInside());
  ASSERT_TRUE(run->Frames(60));
  EXPECT_EQ(OpenAirportPopup(), nullptr);

  // Walking back in opens it again, listing the harbour town now.
  WalkIntoTheAirport();
  EXPECT_NE(run->FindUi("Slot harbour"), nullptr);
  EXPECT_EQ(run->FindUi("Slot hills"), nullptr);

  hx::ReloadScene();
  ASSERT_TRUE(run->Frames(3));
  EXPECT_EQ(Ctx()->model->currentCityModel.GetID(), "hills");
  EXPECT_NE(Active("Tiles hills"), nullptr);
  EXPECT_EQ(Active("Tiles harbour"), nullptr);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

// A start builds only the city it shows; here the others are never built in the background,
// so the flights build each city as it is shown: the hill town comes whole, with its units,
// buildings and spawn points, the way back shows the harbour as it was left, and a start in
// the hill town holds the harbour back in turn.
TEST_F(Travel, AFlightBuildsACityTheStartLeftForLaterAndFliesBack) {
  run = std::make_unique<GameRun>();
  hx::Engine::Get()->SetHeldObjectsPerFrame(0);
  ASSERT_TRUE(run->PastTutorial());
  hx::GameObject* hills = nullptr;
  for (hx::Transform* city : hx::Find("Cities")->transform().children())
    if (city->gameObject().name() == "City hills") hills = &city->gameObject();
  ASSERT_NE(hills, nullptr);
  EXPECT_TRUE(hills->held());
  EXPECT_TRUE(hills->transform().children().empty());
  hx::LogCapture log;

  WalkIntoTheAirport();
  Tap("Slot hills", 60);
  EXPECT_EQ(run->Stored("current_city"), "hills");
  EXPECT_FALSE(hills->held());
  EXPECT_NE(Active("Tiles hills"), nullptr);
  std::vector<SenderView*> senders;
  std::vector<ReceiverView*> receivers;
  hills->GetComponentsInChildren(senders);
  hills->GetComponentsInChildren(receivers);
  EXPECT_GE(senders.size(), 3u);
  EXPECT_GE(receivers.size(), 5u);
  ASSERT_NE(ShownAirport(), nullptr);
  hx::Transform* point = Ctx()->view->GetEnemySpawnPoint();
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->parent()->parent()->gameObject().name(), "City hills");

  WalkIntoTheAirport();
  Tap("Slot harbour", 60);
  EXPECT_EQ(run->Stored("current_city"), "harbour");
  EXPECT_NE(Active("City harbour"), nullptr);
  EXPECT_NE(Active("Tiles harbour"), nullptr);
  EXPECT_EQ(Active("City hills"), nullptr);

  // Back in the hill town, then a new start there: the harbour waits in turn.
  Ctx()->controller->ChangeCurrentCity(Ctx()->model->cityModels[1]);
  hx::ReloadScene();
  ASSERT_TRUE(run->Frames(3));
  EXPECT_EQ(Ctx()->model->currentCityModel.GetID(), "hills");
  EXPECT_NE(Active("City hills"), nullptr);
  hx::GameObject* harbour = nullptr;
  for (hx::Transform* city : hx::Find("Cities")->transform().children())
    if (city->gameObject().name() == "City harbour") harbour = &city->gameObject();
  ASSERT_NE(harbour, nullptr);
  EXPECT_TRUE(harbour->held());
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

TEST_F(Travel, EnemiesComeOnlyFromTheCurrentCitysSpawnPoints) {
  Start();
  GameView* view = Ctx()->view.Get();
  for (int i = 0; i < 50; ++i) {
    hx::Transform* point = view->GetEnemySpawnPoint();
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->parent()->parent()->gameObject().name(), "City harbour");
  }
  Ctx()->controller->ChangeCurrentCity(Ctx()->model->cityModels[1]);
  for (int i = 0; i < 50; ++i) {
    hx::Transform* point = view->GetEnemySpawnPoint();
    ASSERT_NE(point, nullptr);
    EXPECT_TRUE(point->gameObject().activeInHierarchy());
    EXPECT_EQ(point->parent()->parent()->gameObject().name(), "City hills");
  }
}

// However the stick's finger ends (lifted or cancelled, over the airport's popup or while the
// stick was switched off so that its release could not reach it), the stick lets go and the
// courier stops.
struct FingerEnd {
  const char* name;
  const char* end;        // the script line that ends finger 0
  bool stickSwitchedOff;  // the stick's area is off while the finger ends
};

class StickRelease : public Travel, public ::testing::WithParamInterface<FingerEnd> {};

TEST_P(StickRelease, AFingerEndingOverThePopupOrUnseenReleasesTheStick) {
  Start();
  Joystick* stick = Courier()->GetComponent<PlayerMovement>()->joystick.Get();
  ASSERT_NE(stick, nullptr);
  AirportView* airport = ShownAirport();
  ASSERT_NE(airport, nullptr);
  WalkTo(
      airport->transform().position(), [] { return OpenAirportPopup() != nullptr; }, /*lift=*/false);
  ASSERT_NE(OpenAirportPopup(), nullptr);
  ASSERT_TRUE(stick->IsTouched) << "the finger still holds the stick under the popup";
  // The finger slides over the popup's panel and ends there.
  ASSERT_TRUE(run->RunScript("move 0 0.5 0.45\nwait 2\n"));
  hx::GameObject* area = &stick->gameObject();
  if (GetParam().stickSwitchedOff) area->SetActive(false);
  ASSERT_TRUE(run->RunScript(std::string(GetParam().end) + "\nwait 2\n"));
  if (GetParam().stickSwitchedOff) area->SetActive(true);
  ASSERT_TRUE(run->Frames(2));
  EXPECT_FALSE(stick->IsTouched);
  EXPECT_FALSE(stick->circle->activeSelf()) << "the base is hidden";
  const hx::Vec3 at = Courier()->transform().position();
  ASSERT_TRUE(run->Frames(30));
  EXPECT_LT(glm::length(Courier()->transform().position() - at), 1e-3f) << "the courier stands";

  // A new finger takes the stick again once the popup has gone.
  Tap("CloseButton", 40);
  ASSERT_EQ(OpenAirportPopup(), nullptr);
  ASSERT_TRUE(run->RunScript("down 0 0.5 0.75\nwait 1\nmove 0 0.5 0.7\nwait 1\nmove 0 0.5 0.65\nwait 2\n"));
  EXPECT_TRUE(stick->IsTouched);
  ASSERT_TRUE(run->RunScript("up 0\nwait 1\n"));
  EXPECT_FALSE(stick->IsTouched);
}

INSTANTIATE_TEST_SUITE_P(Ends, StickRelease,
                         ::testing::Values(FingerEnd{"LiftedOverThePopup", "up 0", false},
                                           FingerEnd{"CancelledOverThePopup", "cancel 0", false},
                                           FingerEnd{"LiftedWhileTheStickIsOff", "up 0", true},
                                           FingerEnd{"CancelledWhileTheStickIsOff", "cancel 0", true}),
                         [](const auto& tc) { return std::string(tc.param.name); });

// The bot plays the harbour town until it has bought two shops, walks into the airport, taps
// the hill town's slot with its second finger, and plays on there: it delivers and buys.
TEST(BotTravel, AfterTwoPurchasesTheBotFliesToTheHillTownAndPlaysThere) {
  GameRun run(GameRunOptions{.seed = 5, .bot = true});
  run.bot().verbose = false;
  hx::Settings::Get().SetInt("tutorial_status", 0);
  hx::Settings::Get().SetString("currency_cash", "400");
  hx::ReloadScene();
  ASSERT_TRUE(run.Frames(3));
  run.RunUntil([&] { return run.bot().flights() >= 1; }, 60 * 60 * 4);
  ASSERT_EQ(run.bot().flights(), 1);
  EXPECT_GE(run.bot().purchases(), 2);
  EXPECT_EQ(run.Stored("current_city"), "hills");
  EXPECT_EQ(Ctx()->model->currentCityModel.GetID(), "hills");
  const std::vector<std::string>& pressed = run.bot().hand().pressed();
  EXPECT_NE(std::find(pressed.begin(), pressed.end(), "Slot hills"), pressed.end()) << "through the popup";

  // Playing on: deliveries go on rising in the hill town, and it buys there too.
  const int landed = run.bot().deliveries(), bought = run.bot().purchases();
  run.RunUntil([&] { return run.bot().deliveries() >= landed + 5; }, 60 * 60 * 3);
  EXPECT_GE(run.bot().deliveries(), landed + 5);
  run.RunUntil([&] { return run.bot().purchases() > bought; }, 60 * 60 * 6);
  EXPECT_GT(run.bot().purchases(), bought);
  EXPECT_EQ(Ctx()->model->currentCityModel.GetID(), "hills") << "one purchase is not yet two";
}

}  // namespace
}  // namespace hexpress::test
