// The shipped content: the game scene loads through the real content loader, its records
// keep the rules the code relies on (distinct stored keys, decimal default amounts, a
// playable default city among the cities, one view per city), the start-up shows the
// default city and fills the three HUD counters at the top of a portrait screen; and the
// program itself runs the scene headless without a single error line.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneFiles.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/storage/Settings.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RegisterUiTypes.h"
#include "engine/ui/UiSystem.h"
#include "game/core/AmountText.h"
#include "game/core/ApplicationContext.h"
#include "game/core/PlayerPrefsKeys.h"
#include "game/core/RegisterGameCoreTypes.h"
#include "game/economy/BalanceView.h"
#include "game/economy/RegisterEconomyTypes.h"
#include "game/ui/ButtonAnimation.h"

namespace hexpress::test {
namespace {

// Both the fixture's asset database and the command line of the program run use this path, so they
// read the same records and scene.
const std::string kContent = std::string(HX_SOURCE_DIR) + "/content";

// GoogleTest builds a new fixture object for each test, so every test gets its own folder, store
// and loaded scene, and a change made by one test cannot reach the next.
class GameContent : public ::testing::Test {
 protected:
  // The order matters: the types are registered, the store is put in place and the loader is
  // installed before the scene is loaded. A failed ASSERT here makes GoogleTest skip the test
  // body, so the tests may use ctx without checking it again; TearDown still runs.
  void SetUp() override {
    hx::RegisterUiTypes();
    hx::RegisterPhysicsTypes();
    RegisterGameCoreTypes();
    RegisterEconomyTypes();
    RegisterButtonAnimationTypes();
    // mkdtemp overwrites the six X characters in place, so this has to be a writable array and not
    // a pointer to a literal. The unique name keeps runs that overlap from sharing stored values.
    char pattern[] = "/tmp/hexpress-content-test-XXXXXX";
    dir = mkdtemp(pattern);
    store = std::make_unique<hx::Settings>(dir);
    hx::Settings::Use(store.get());
    hx::InstallSceneLoader(engine, assets);
    ASSERT_TRUE(engine.LoadSceneNow("scenes/game.json"));
    ctx = engine.scene().FindObjectOfType<ApplicationContext>();
    ASSERT_NE(ctx, nullptr);
  }
  void TearDown() override {
    // Settings holds a plain pointer to the store, while the unique_ptr frees the store when the
    // fixture is destroyed after TearDown. Clearing the pointer first keeps it from dangling
    // between tests.
    hx::Settings::Use(nullptr);
    std::filesystem::remove_all(dir);
  }

  std::string dir;
  std::unique_ptr<hx::Settings> store;
  hx::AssetDatabase assets{kContent};
  // The tweens and the UI system are constructed from the engine, so it must be declared before
  // them. Members are destroyed in reverse order, which makes those two go first.
  hx::Engine engine;
  hx::Tweens tweens{engine};
  hx::UiSystem ui{engine};
  // Borrowed from the loaded scene, not owned by the fixture.
  ApplicationContext* ctx = nullptr;
};

// ASSERT is used for the controller and the HUD because later lines go through them; the other
// references are only compared with null, so EXPECT lets one run report several gaps.
TEST_F(GameContent, CompositionRootIsComplete) {
  EXPECT_NE(ctx->globalConfigs.Get(), nullptr);
  EXPECT_NE(ctx->model.Get(), nullptr);
  EXPECT_NE(ctx->view.Get(), nullptr);
  ASSERT_NE(ctx->controller.Get(), nullptr);
  EXPECT_NE(ctx->gameSettings.Get(), nullptr);
  EXPECT_NE(ctx->controller->balanceController.Get(), nullptr);
  ASSERT_NE(ctx->view->gameHud.Get(), nullptr);
  EXPECT_NE(ctx->view->gameHud->topScreenElements.Get(), nullptr);
  EXPECT_NE(ctx->view->player.Get(), nullptr);
}

TEST_F(GameContent, CurrencyRecordsKeepTheStoredKeyRules) {
  BalanceModel& balance = ctx->model->balanceModel;
  std::set<std::string> ids, keys;
  // Names a currency must not use as its stored key. Amounts live in the same store as these
  // values, so a shared name would make one overwrite the other.
  const std::set<std::string> fixed = {
      std::string(PlayerPrefsKeys::licenceNumberKey), std::string(PlayerPrefsKeys::currentCityKey),
      std::string(PlayerPrefsKeys::tutorialStatus), "very_first_parcel", "BoostTimeLeft"};
  for (const CurrencyModel* m : {&balance.cashModel, &balance.gemModel, &balance.parcelsModel}) {
    ASSERT_NE(m->Config(), nullptr);
    ids.insert(m->GetID());
    keys.insert(m->GetPlayerPrefsKey());
    EXPECT_FALSE(m->GetPlayerPrefsKey().empty());
    EXPECT_EQ(fixed.count(m->GetPlayerPrefsKey()), 0u) << m->GetPlayerPrefsKey();
    // The default has to parse as an amount. Emptiness is checked on its own, so the result does
    // not depend on how ParseAmount treats an empty string.
    EXPECT_TRUE(ParseAmount(m->GetDefaultAmount()).has_value()) << m->GetDefaultAmount();
    EXPECT_FALSE(m->GetDefaultAmount().empty());
  }
  // A set folds duplicates, so a size of 3 proves that the three currencies differ; two sharing a
  // key would give 2.
  EXPECT_EQ(ids.size(), 3u);
  EXPECT_EQ(keys.size(), 3u);
  EXPECT_GE(balance.gemMilestone, 1);
  // A null building is an accepted argument here and costs 100.
  EXPECT_EQ(balance.GetBuildingUnlockCost(nullptr), 100u);
}

TEST_F(GameContent, CitiesHaveAPlayableDefaultAndOneViewEach) {
  GlobalConfigs& configs = *ctx->globalConfigs;
  ASSERT_GE(configs.cityConfigs.size(), 3u);
  std::set<std::string> ids;
  int comingSoon = 0;
  for (const CityConfig* c : configs.cityConfigs) {
    ASSERT_NE(c, nullptr);
    ids.insert(c->ID);
    comingSoon += c->isComingSoon ? 1 : 0;
  }
  // If two records shared an ID, the set would be smaller than the list.
  EXPECT_EQ(ids.size(), configs.cityConfigs.size());
  EXPECT_GE(comingSoon, 1);
  ASSERT_NE(configs.defaultCityConfig, nullptr);
  EXPECT_FALSE(configs.defaultCityConfig->isComingSoon);
  // The default is matched to the list by ID, not by address.
  EXPECT_EQ(ids.count(configs.defaultCityConfig->ID), 1u);
  std::set<std::string> viewed;
  for (const auto& view : ctx->view->cityViews) {
    ASSERT_NE(view.Get(), nullptr);
    ASSERT_NE(view->model.Config(), nullptr);
    EXPECT_EQ(ids.count(view->model.GetID()), 1u);
    viewed.insert(view->model.GetID());
  }
  // Equal sets mean that no listed city lacks a view and no view shows an unlisted city.
  EXPECT_EQ(viewed, ids);
}

TEST_F(GameContent, EveryShopCourierHasAPlayersNameOfItsOwn) {
  std::set<std::string> names;
  for (const UnitConfig* c : ctx->globalConfigs->playerConfigs) {
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->displayName.empty()) << c->ID;
    // Rejects a record whose name merely repeats its ID; the underscore check below also catches
    // names still written like an identifier.
    EXPECT_NE(c->displayName, c->ID);
    EXPECT_EQ(c->displayName.find('_'), std::string::npos) << c->displayName;
    names.insert(c->displayName);
  }
  EXPECT_EQ(names.size(), ctx->globalConfigs->playerConfigs.size());
}

TEST_F(GameContent, StartUpShowsTheDefaultCityAndFillsTheCounters) {
  // One frame has to pass before the checks, because part of the start-up happens on the first
  // frame and not during loading.
  engine.Frame(1.0f / 60);
  EXPECT_EQ(ctx->model->currentCityModel.GetID(), ctx->globalConfigs->defaultCityConfig->ID);
  for (const auto& view : ctx->view->cityViews)
    EXPECT_EQ(view->gameObject().activeSelf(), view->model.GetID() == ctx->model->currentCityModel.GetID());

  auto* balanceView = engine.scene().FindObjectOfType<BalanceView>();
  ASSERT_NE(balanceView, nullptr);
  // The labels are reached by field name through the type information. The address comes back
  // untyped, so the cast below must match the field's declared type, a Ref to a Label.
  const hx::TypeInfo& type = hx::TypeInfoOf<BalanceView>();
  const std::array<std::pair<const char*, const char*>, 3> counters = {
      {{"_cashIconText", "_cashText"},
       {"_gemIconText", "_gemText"},
       {"_parcelsDeliveredIconText", "_parcelsDeliveredText"}}};
  BalanceModel& balance = ctx->model->balanceModel;
  // Runs parallel to the counters table: index i must mean the same currency in both, in the order
  // cash, gems, parcels.
  const CurrencyModel* models[] = {&balance.cashModel, &balance.gemModel, &balance.parcelsModel};
  for (int i = 0; i < 3; ++i) {
    auto* icon = static_cast<hx::Ref<hx::Label>*>(type.FindField(counters[i].first)->address(balanceView))->Get();
    auto* text = static_cast<hx::Ref<hx::Label>*>(type.FindField(counters[i].second)->address(balanceView))->Get();
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(text, nullptr);
    // The icon is a sprite tag made from the record's sprite number; a sprite ID of 2 gives
    // "<sprite=2>".
    EXPECT_EQ(icon->text, "<sprite=" + std::to_string(models[i]->GetSpriteID()) + ">");
    EXPECT_EQ(text->text, std::to_string(models[i]->Amount()));
    // In the top tenth of the portrait screen.
    ui.LayoutNow();
    // y grows upward, so min.y is the icon's lower edge. On a screen 1920 high the limit is 1728,
    // which puts the whole icon in the upper 192 units.
    const hx::Rect r = icon->GetComponent<hx::RectTransform>()->worldRect();
    EXPECT_GT(r.min.y, 1920 * 0.9f) << counters[i].first;
  }
}

TEST(GameProgram, RunsTheSceneHeadlessWithoutAnErrorLine) {
  const std::string data = std::filesystem::temp_directory_path() / "hexpress-content-run";
  // Removes what an interrupted earlier run may have left, so the program starts without stored
  // progress.
  std::filesystem::remove_all(data);
  // popen reads standard output only; 2>&1 sends the error stream into the same pipe, so its lines
  // are searched as well.
  const std::string command = std::string(HEXPRESS_PROGRAM) + " --headless --frames 300 --content " + kContent +
                              " --data-dir " + data + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buf[512];
  while (fgets(buf, sizeof buf, pipe)) output += buf;
  // pclose returns the wait status, which is 0 only when the program ended normally with exit code
  // 0, so a crash fails the check too.
  const int status = pclose(pipe);
  std::filesystem::remove_all(data);
  EXPECT_EQ(status, 0) << output;
  // Matches "error " only at the start of a line: the first test covers the very first line, the
  // second any later one. The same word in the middle of a line does not count.
  const bool errorLine = output.rfind("error ", 0) == 0 || output.find("\nerror ") != std::string::npos;
  EXPECT_FALSE(errorLine) << output;
}

}  // namespace
}  // namespace hexpress::test
