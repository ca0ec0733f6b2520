// The automatic player on the real game scene, headless, with a fixed seed: it delivers
// five parcels within a bounded number of frames, and the stored cash, gems and delivered
// parcels equal what the HUD shows, before and after the scene is reloaded.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/App.h"
#include "engine/core/Api.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/storage/Settings.h"
#include "game/RegisterGameTypes.h"
#include "game/bot/Bot.h"
#include "game/core/ApplicationContext.h"
#include "game/economy/BalanceView.h"
#include "game/economy/TextFormats.h"
#include "game/units/EnemyView.h"

namespace hexpress::test {
namespace {

constexpr int kFrameLimit = 60 * 60;  // a minute of play for five deliveries

class BotGame : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("hexpress-bot-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    hx::AppOptions& o = app_.options();
    o.headless = true;
    o.frames = 1000000;
    o.seed = 7;
    o.seedSet = true;
    o.dataDir = dir_.string();
    o.contentDir = std::string(HX_SOURCE_DIR) + "/content";
    bot_.verbose = false;
    app_.OnSetUp([] { hexpress::RegisterGameTypes(); });
    app_.OnFrame([this] {
      if (hx::InputSystem* input = hx::InputSystem::Get(); input && input->source() != &bot_.input())
        input->SetSource(&bot_.input());
      if (botOn_) bot_.Step();
    });
    ASSERT_TRUE(app_.SetUp());
  }
  void TearDown() override {
    app_.TearDown();
    std::filesystem::remove_all(dir_);
  }
  int RunUntil(const std::function<bool()>& done, int limit) {
    int frames = 0;
    while (!done() && frames < limit && app_.Tick()) ++frames;
    return frames;
  }
  void Run(int frames) {
    RunUntil([] { return false; }, frames);
  }

  // What the HUD's counters read.
  std::string HudText(const char* field) {
    auto* view = hx::FindObjectOfType<BalanceView>();
    if (!view) return "(no balance view)";
    auto* label = static_cast<hx::Ref<hx::Label>*>(hx::TypeInfoOf<BalanceView>().FindField(field)->address(view));
    return *label ? (*label)->text : "(no label)";
  }
  GameModel& Model() { return *hx::FindObjectOfType<ApplicationContext>()->model; }
  std::string Stored(const char* key) { return hx::Settings::Get().GetString(key, "(absent)"); }

  void ExpectStoredEqualsHud() {
    BalanceModel& money = Model().balanceModel;
    EXPECT_EQ(Stored("currency_cash"), std::to_string(money.cashModel.Amount()));
    EXPECT_EQ(Stored("currency_gems"), std::to_string(money.gemModel.Amount()));
    EXPECT_EQ(Stored("currency_parcels"), std::to_string(money.parcelsModel.Amount()));
    EXPECT_EQ(HudText("_cashText"), UlongToString(money.cashModel.Amount(), ""));
    EXPECT_EQ(HudText("_gemText"), UlongToString(money.gemModel.Amount(), ""));
    EXPECT_EQ(HudText("_parcelsDeliveredText"), UlongToString(money.parcelsModel.Amount(), ""));
  }

  std::filesystem::path dir_;
  hx::App app_;
  Bot bot_;
  bool botOn_ = true;
};

TEST_F(BotGame, DeliversFiveParcelsAndTheStoreMatchesTheHudAcrossAReload) {
  hx::LogCapture log(false);
  const int frames = RunUntil([&] { return bot_.deliveries() >= 5; }, kFrameLimit);
  ASSERT_EQ(bot_.deliveries(), 5) << "after " << frames << " frames";
  RecordProperty("frames_for_five_deliveries", frames);
  // Every piece is credited within five seconds of its launch; let them all land.
  botOn_ = false;
  bot_.LiftFinger();
  Run(6 * 60 + 30);
  BalanceModel& money = Model().balanceModel;
  EXPECT_EQ(money.parcelsModel.Amount(), 5u);
  EXPECT_GE(money.cashModel.Amount(), 5u * 3);  // every kind pays at least 3
  EXPECT_GE(money.gemModel.Amount(), 2u);       // the first delivery and the third
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
  // Pickups after the tutorial's first delivery called up enemies.
  EXPECT_GE(bot_.enemies(), 1);
  ExpectStoredEqualsHud();

  const uint64_t cash = money.cashModel.Amount(), gems = money.gemModel.Amount();
  hx::ReloadScene();
  Run(30);
  ASSERT_NE(hx::FindObjectOfType<BalanceView>(), nullptr);
  EXPECT_EQ(Model().balanceModel.cashModel.Amount(), cash);
  EXPECT_EQ(Model().balanceModel.gemModel.Amount(), gems);
  EXPECT_EQ(Model().balanceModel.parcelsModel.Amount(), 5u);
  EXPECT_EQ(bot_.enemies(), 0);  // enemies are not stored
  ExpectStoredEqualsHud();

  // The tutorial stays finished: the next pickup calls up an enemy at once.
  botOn_ = true;
  RunUntil([&] { return bot_.enemies() > 0; }, kFrameLimit);
  EXPECT_EQ(bot_.enemies(), 1);
}

}  // namespace
}  // namespace hexpress::test
