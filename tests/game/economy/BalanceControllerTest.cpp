// The balance rules on the code-built game scene: start-up load, charges and credits with
// their log lines, and currency pieces that credit their currency when destroyed, whatever
// destroyed them, including a piece left flying when the scene reloads (credited once).
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/economy/CashCurrencyController.h"
#include "game/economy/GemCurrencyController.h"
#include "tests/game/core/GameHarness.h"

namespace hexpress::test {
namespace {

// Matches whole lines only, so a line that merely contains the text is not counted.
long Count(const std::vector<std::string>& lines, const std::string& line) {
  return std::count(lines.begin(), lines.end(), line);
}

using Lines = std::vector<std::string>;
constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();

// Every test starts from a loaded scene with 250 cash, 3 gems and no parcels. The defaults have to
// be set before Load, since the load is what turns them into amounts.
class BalanceRules : public ::testing::Test {
 protected:
  void SetUp() override {
    game.content.cash.defaultAmount = "250";
    game.content.gems.defaultAmount = "3";
    game.Load();
    game.Frame();
  }
  // Looked up on each call, because a reload builds new models and a kept reference would point
  // into the old scene.
  BalanceModel& balance() { return game.s().model->balanceModel; }
  BalanceController& rules() { return *game.s().balance; }

  GameHarness game{SceneOptions{.showTutorial = false}};
};

TEST_F(BalanceRules, StartUpLoadsEveryCounter) {
  EXPECT_EQ(balance().cashModel.Amount(), 250u);
  EXPECT_EQ(balance().gemModel.Amount(), 3u);
  EXPECT_EQ(balance().parcelsModel.Amount(), 0u);
  EXPECT_EQ(rules().GetBalanceModel(), &balance());
}

TEST_F(BalanceRules, MinusWritesOneLineWithTheAmountBefore) {
  hx::LogCapture log;
  rules().MinusCurrency(balance().cashModel, 105);
  EXPECT_EQ(balance().cashModel.Amount(), 145u);
  EXPECT_EQ(game.store().GetString("test_cash"), "145");
  EXPECT_EQ(log.Infos(), Lines{"BalanceController. Minus: cash. Amount: 250. Cost: 105"});
  EXPECT_TRUE(log.Errors().empty());
}

// Amounts are unsigned, so 3 - 5 would wrap to a huge number; the charge takes what is there
// instead. The usual line is still written, and the error comes in addition to it.
TEST_F(BalanceRules, MinusPastTheAmountStopsAtZeroAndReports) {
  hx::LogCapture log;
  rules().MinusCurrency(balance().gemModel, 5);
  EXPECT_EQ(balance().gemModel.Amount(), 0u);
  EXPECT_EQ(game.store().GetString("test_gems"), "0");
  EXPECT_EQ(log.Infos(), Lines{"BalanceController. Minus: gems. Amount: 3. Cost: 5"});
  EXPECT_EQ(log.Errors(), Lines{"BalanceController. Minus: cost 5 exceeds the amount 3 of gems; stopping at 0."});
}

TEST_F(BalanceRules, AddCurrency) {
  int events = 0;
  balance().cashModel.ON_AMOUNT_CHANGE.Add([&](uint64_t, uint64_t) { ++events; });
  hx::LogCapture log;
  // Adding zero leaves the amount as it was, so listeners are not called.
  rules().AddCurrency(balance().cashModel, 0);
  EXPECT_EQ(events, 0);
  rules().AddCurrency(balance().cashModel, 100);
  EXPECT_EQ(balance().cashModel.Amount(), 350u);
  EXPECT_EQ(events, 1);
  // Unlike a charge, a credit that fits the range writes no log line.
  EXPECT_TRUE(log.Lines().empty());
  // Past the top of the range the amount stays at the largest value instead of wrapping.
  rules().AddCurrency(balance().cashModel, kMax - 10);
  // 350 + (kMax - 10) would pass the top by 340.
  EXPECT_EQ(balance().cashModel.Amount(), kMax);
  EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(BalanceRules, DeliveryCountsOneParcelAndStoresIt) {
  game.Deliver();
  EXPECT_EQ(balance().parcelsModel.Amount(), 1u);
  EXPECT_EQ(game.store().GetString("test_parcels"), "1");
}

// One piece of each kind, created while the game runs, the way the pickup effect makes them.
template <class Piece>
Piece* MakePiece(hx::Scene& scene) {
  // Adding the component to a live scene is enough for the piece to find its currency model; the
  // tests pass it nothing.
  return scene.CreateObject("Piece")->AddComponent<Piece>();
}

TEST_F(BalanceRules, EachDestroyedPieceCreditsOneUnit) {
  hx::Scene& scene = game.engine().scene();
  std::vector<CashCurrencyController*> coins;
  for (int i = 0; i < 4; ++i) coins.push_back(MakePiece<CashCurrencyController>(scene));
  auto* gem = MakePiece<GemCurrencyController>(scene);
  EXPECT_EQ(coins[0]->GetCurrencyModel(), &balance().cashModel);
  EXPECT_EQ(gem->GetCurrencyModel(), &balance().gemModel);

  std::vector<uint64_t> cash;
  // The second argument is the new amount, so the list shows each credit as its own step: four
  // coins give 251 to 254, not one jump of 4.
  balance().cashModel.ON_AMOUNT_CHANGE.Add([&](uint64_t, uint64_t n) { cash.push_back(n); });
  hx::LogCapture log;
  for (auto* coin : coins) scene.Destroy(&coin->gameObject());
  scene.Destroy(&gem->gameObject(), 0.5f);  // a piece whose life runs out later
  game.Frame();
  EXPECT_EQ(cash, (std::vector<uint64_t>{251, 252, 253, 254}));
  EXPECT_EQ(game.store().GetString("test_cash"), "254");
  // Only one frame has passed, far less than the gem's half second, so its credit is still to come
  // and the log below holds the coins' lines alone.
  EXPECT_EQ(balance().gemModel.Amount(), 3u);
  const std::string fired = "GameController. OnCurrencyDestroyedFireEvent";
  EXPECT_EQ(log.Infos(), (Lines{fired, "ADD MONEY", fired, "ADD MONEY", fired, "ADD MONEY", fired, "ADD MONEY"}));
  // 40 frames at 1/60 s are about 0.67 s, enough to pass the 0.5 s delay.
  for (int i = 0; i < 40; ++i) game.Frame(1.0f / 60);
  EXPECT_EQ(balance().gemModel.Amount(), 4u);
  EXPECT_EQ(game.store().GetString("test_gems"), "4");
}

TEST_F(BalanceRules, PiecesStillFlyingAtAReloadAreCreditedOnce) {
  hx::Scene& scene = game.engine().scene();
  MakePiece<CashCurrencyController>(scene);
  MakePiece<GemCurrencyController>(scene);
  hx::LogCapture log;
  // Nothing destroys the two pieces explicitly: tearing down the old scene does, and their credits
  // must reach the store for the new scene to load 251 and 4.
  game.s().controller->ReloadScene();
  game.Frame();
  EXPECT_EQ(game.store().GetString("test_cash"), "251");
  EXPECT_EQ(game.s().model->balanceModel.cashModel.Amount(), 251u);
  EXPECT_EQ(game.s().model->balanceModel.gemModel.Amount(), 4u);
  // One line for the coin and one for the gem; a piece credited twice would add a third.
  EXPECT_EQ(Count(log.Infos(), "ADD MONEY"), 2);
  // Further frames give a late second credit the chance to show up in the stored amount.
  for (int i = 0; i < 10; ++i) game.Frame();
  EXPECT_EQ(game.store().GetString("test_gems"), "4");
}

TEST_F(BalanceRules, APieceOutsideAGameCreditsNothing) {
  // A separate scene with no game in it, so the coin finds no currency model even though the
  // fixture's game is running beside it.
  hx::Scene loose;
  auto* coin = loose.CreateObject("Loose coin")->AddComponent<CashCurrencyController>();
  EXPECT_EQ(coin->GetCurrencyModel(), nullptr);
  loose.Destroy(&coin->gameObject());
  // No engine runs frames for this scene, so the queued destruction has to be carried out by hand.
  loose.ProcessDestructions();
  EXPECT_EQ(balance().cashModel.Amount(), 250u);
}

}  // namespace
}  // namespace hexpress::test
