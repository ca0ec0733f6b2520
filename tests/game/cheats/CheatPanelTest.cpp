// The cheat panel as a tester meets it, on the shipped scene: three fingers held for 3 s open
// it only when the run allows it (--cheats), its buttons are tapped by name through the real
// input system, and the wipe starts the game again as a fresh install.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Api.h"
#include "engine/core/Log.h"
#include "engine/storage/Settings.h"
#include "game/city/BuildingView.h"
#include "game/city/HexagonView.h"
#include "game/core/ApplicationContext.h"
#include "game/core/ControllerInterfaces.h"
#include "game/core/GameSettings.h"
#include "game/ui/CheatPopupWindow.h"
#include "game/ui/TutorialController.h"
#include "game/units/PlayerView.h"
#include "tests/support/GameRun.h"

namespace hexpress::test {
namespace {

ApplicationContext* Ctx() { return hx::FindObjectOfType<ApplicationContext>(); }

int OpenPanels() {
  std::vector<CheatPopupWindow*> all;
  hx::FindObjectsOfType(all);
  int open = 0;
  for (CheatPopupWindow* p : all) open += !p->gameObject().destroying() && !p->IsHiding();
  return open;
}

// Three fingers on the top strip of the screen, clear of the stick, held for `frames`.
std::string ThreeFingers(int frames) {
  return "down 0 0.3 0.06\ndown 1 0.5 0.06\ndown 2 0.7 0.06\nwait " + std::to_string(frames) +
         "\nup 0\nup 1\nup 2\nwait 2\n";
}

class CheatPanel : public ::testing::Test {
 protected:
  void Start(bool cheats) {
    GameSettings::SetCheatPanelFromCommandLine(cheats);
    run = std::make_unique<GameRun>();
    ASSERT_TRUE(run->Frames(3));
  }
  void TearDown() override {
    run.reset();
    GameSettings::SetCheatPanelFromCommandLine(false);
  }
  void Open() {
    ASSERT_TRUE(run->RunScript(ThreeFingers(181)));
    ASSERT_EQ(OpenPanels(), 1);
    ASSERT_TRUE(run->Frames(20));  // shown and grown
  }
  void Tap(const std::string& name) { ASSERT_TRUE(run->RunScript("tap @" + name + "\nwait 2\n")); }

  std::unique_ptr<GameRun> run;
};

TEST_F(CheatPanel, ThreeFingersForThreeSecondsOpenItOnlyWhenTheRunAllowsIt) {
  struct Case {
    const char* what;
    bool cheats;
    int frames;
    int panels;
  } cases[] = {
      {"shipped scene, held 3.5 s", false, 210, 0},
      {"--cheats, held 2.9 s", true, 174, 0},
      {"--cheats, held 3 s", true, 181, 1},
  };
  for (const Case& c : cases) {
    Start(c.cheats);
    EXPECT_EQ(Ctx()->gameSettings->showCheatPanel, c.cheats) << c.what;
    ASSERT_TRUE(run->RunScript(ThreeFingers(c.frames))) << c.what;
    EXPECT_EQ(OpenPanels(), c.panels) << c.what;
    TearDown();
  }
}

TEST_F(CheatPanel, TwoPointNineSecondsThenALiftedFingerStartsTheCountAgain) {
  Start(true);
  // 2.9 s, one finger up for a frame, then 2.9 s more: never 3 s in one hold.
  ASSERT_TRUE(
      run->RunScript("down 0 0.3 0.06\ndown 1 0.5 0.06\ndown 2 0.7 0.06\nwait 174\nup 2\nwait 5\n"
                     "down 2 0.7 0.06\nwait 174\nup 0\nup 1\nup 2\nwait 2\n"));
  EXPECT_EQ(OpenPanels(), 0);
}

TEST_F(CheatPanel, TheCurrencyButtonsReadTheirIconAndAmountAndAddInStoredSteps) {
  Start(true);
  Open();
  const hx::UiElementInfo* cash = run->FindUi("AddCashButton");
  ASSERT_NE(cash, nullptr);
  std::vector<std::string> texts;
  for (const hx::UiElementInfo& e : run->Ui())
    if (e.name == "Text") texts.push_back(e.text);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "<sprite=0> 100"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "<sprite=1> 1"), texts.end());

  CurrencyModel& cashModel = Ctx()->model->balanceModel.cashModel;
  std::vector<uint64_t> changes;
  hx::Connection c = cashModel.ON_AMOUNT_CHANGE.Connect([&](uint64_t, uint64_t now) { changes.push_back(now); });
  for (const char* stored : {"100", "200", "300"}) {
    Tap("AddCashButton");
    EXPECT_EQ(run->Stored("currency_cash"), stored);
  }
  EXPECT_EQ(changes, (std::vector<uint64_t>{100, 200, 300}));
  Tap("AddGemsButton");
  EXPECT_EQ(run->Stored("currency_gems"), "1");
  // The HUD counts up to the new amounts.
  ASSERT_TRUE(run->Frames(120));
  bool shown = false;
  for (const hx::UiElementInfo& e : run->Ui()) shown = shown || e.text == "300";
  EXPECT_TRUE(shown);
}

TEST_F(CheatPanel, TheToggleFlipsEveryListedHudObjectAndASecondPressRestoresThem) {
  Start(true);
  GameHud& hud = *Ctx()->view->gameHud;
  ASSERT_GE(hud.uiToHide.size(), 2u);
  hud.uiToHide[1]->SetActive(false);  // one already hidden: it comes back while the rest go
  std::vector<bool> before;
  for (const auto& go : hud.uiToHide) before.push_back(go->activeInHierarchy());
  Open();
  Tap("HudToggleButton");
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(hud.uiToHide[i]->activeInHierarchy(), !before[i]) << hud.uiToHide[i]->name();
  Tap("HudToggleButton");
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(hud.uiToHide[i]->activeInHierarchy(), before[i]) << hud.uiToHide[i]->name();
  Tap("CheatCloseButton");
  ASSERT_TRUE(run->Frames(30));
  EXPECT_EQ(OpenPanels(), 0);
}

// Stands in for the ground (a headless run loads no textures to swap) and counts swaps.
class CountingGround : public hx::Component, public GroundTextureSwitch {
  HX_TYPE(CountingGround, hx::Component)

 public:
  int swaps = 0;
  void ChangeTexture() override { ++swaps; }
};

TEST_F(CheatPanel, TheGroundButtonAsksTheGroundControllerForTheNextTexture) {
  Start(true);
  // The scene's is the tile groups' view, which passes it on to the city in play.
  ASSERT_NE(dynamic_cast<HexagonView*>(Ctx()->controller->Ground()), nullptr) << "the scene has one";
  auto* ground = Ctx()->controller->gameObject().AddComponent<CountingGround>();
  Ctx()->controller->groundController = ground;
  Open();
  Tap("ChangeGroundButton");
  Tap("ChangeGroundButton");
  EXPECT_EQ(ground->swaps, 2);
}

TEST_F(CheatPanel, DeleteAndReloadOnAGameWithProgressStartsAsAFreshInstall) {
  Start(true);
  hx::Settings& store = hx::Settings::Get();
  store.SetString("currency_cash", "750");
  store.SetString("currency_gems", "9");
  store.SetString("currency_parcels", "12");
  store.SetInt("tutorial_status", 0);
  store.SetInt("licence_number", 3);
  store.SetInt("very_first_parcel", 1);
  store.SetInt("Flower Shop", 1);
  store.SetString("current_city", "hills");
  hx::ReloadScene();
  ASSERT_TRUE(run->Frames(3));
  ASSERT_FALSE(Ctx()->controller->IsTutorial());
  Open();
  // Coins still flying when the wipe comes are credited as the old scene goes; that must
  // not survive into the fresh start.
  ApplicationContext* ctx = Ctx();
  ctx->controller->FireEffect(ctx->model->balanceModel.cashModel.Config(), 5, hx::Vec3(0),
                              &ctx->view->player->transform());
  Tap("DeleteReloadButton");
  ASSERT_TRUE(run->Frames(3));

  ctx = Ctx();
  EXPECT_TRUE(ctx->controller->IsTutorial());
  EXPECT_TRUE(hx::FindObjectOfType<TutorialController>()->isActiveAndEnabled());
  EXPECT_EQ(ctx->model->currentCityModel.GetID(), ctx->globalConfigs->defaultCityConfig->ID);
  EXPECT_EQ(ctx->model->balanceModel.cashModel.Amount(), 0u);
  EXPECT_EQ(ctx->model->balanceModel.gemModel.Amount(), 0u);
  EXPECT_EQ(ctx->model->balanceModel.parcelsModel.Amount(), 0u);
  for (const char* key : {"currency_cash", "currency_gems", "tutorial_status", "licence_number", "very_first_parcel",
                          "Flower Shop", "current_city"})
    EXPECT_EQ(run->Stored(key), "(absent)") << key;
  std::vector<BuildingView*> buildings;
  hx::FindObjectsOfType(buildings);
  ASSERT_FALSE(buildings.empty());
  for (BuildingView* b : buildings) EXPECT_EQ(b->model.GetIsAvailable(), b->model.GetDefaultStatus()) << b->name();
  EXPECT_EQ(OpenPanels(), 0);
}

}  // namespace
}  // namespace hexpress::test
