// The balance display and the buy buttons on the code-built game scene: start-up texts and
// icons, counting from the old amount to the new one with a pulse at every step, several
// changes in a row, the counters hearing the start-up load, unsubscribing on destruction,
// and the cash and gem buttons binding their currency and pulsing on every enable.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/economy/CurrencyButton.h"
#include "game/ui/ButtonAnimation.h"
#include "tests/game/core/GameHarness.h"

namespace hexpress::test {
namespace {

using Texts = std::vector<std::string>;
constexpr float kDt = 1.0f / 16;  // exact in binary: the counting fractions come out exact

class BalanceDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    game.content.cash.defaultAmount = "250";
    game.content.gems.defaultAmount = "3";
    game.content.parcels.defaultAmount = "7";
    game.content.cash.spriteID = 0;
    game.content.gems.spriteID = 1;
    game.content.parcels.spriteID = 2;
    game.Load();
    for (int i = 0; i < 6; ++i) game.Frame(kDt);  // the load's own counting is over
  }
  CurrencyModel& cash() { return game.s().model->balanceModel.cashModel; }
  bool Pulsing(hx::Label* label) { return hx::Tweens::Get().IsTweening(label->transform()); }

  GameHarness game{SceneOptions{.showTutorial = false}};
};

TEST_F(BalanceDisplay, FirstFrameShowsAmountsAndIcons) {
  GameScene& s = game.s();
  EXPECT_EQ(s.cashText->text, "250");
  EXPECT_EQ(s.gemText->text, "3");
  EXPECT_EQ(s.parcelsText->text, "7");
  EXPECT_EQ(s.cashIcon->text, "<sprite=0>");
  EXPECT_EQ(s.gemIcon->text, "<sprite=1>");
  EXPECT_EQ(s.parcelsIcon->text, "<sprite=2>");
}

TEST_F(BalanceDisplay, CountsFromTheOldAmountToTheExactNewOne) {
  GameScene& s = game.s();
  cash().SetAmount(100);
  for (int i = 0; i < 6; ++i) game.Frame(kDt);
  Texts shown;
  cash().SetAmount(108);
  shown.push_back(s.cashText->text);  // the first step runs inside the change
  EXPECT_TRUE(Pulsing(s.cashText));
  EXPECT_TRUE(Pulsing(s.cashIcon));
  for (int f = 0; f < 5; ++f) {
    hx::Tweens::Get().Kill(s.cashText->transform());
    hx::Tweens::Get().Kill(s.cashIcon->transform());
    game.Frame(kDt);
    shown.push_back(s.cashText->text);
    if (f < 4) {
      EXPECT_TRUE(Pulsing(s.cashText)) << "step " << f + 1;
      EXPECT_TRUE(Pulsing(s.cashIcon)) << "step " << f + 1;
    }
  }
  EXPECT_EQ(shown, (Texts{"100", "102", "104", "106", "108", "108"}));
  EXPECT_FALSE(Pulsing(s.cashText)) << "counting ended: no pulse after the last step";
}

TEST_F(BalanceDisplay, CountsDownToo) {
  cash().SetAmount(1500);
  for (int i = 0; i < 6; ++i) game.Frame(kDt);
  EXPECT_EQ(game.s().cashText->text, "1.50k");
  Texts shown{};
  cash().SetAmount(1100);
  shown.push_back(game.s().cashText->text);
  for (int f = 0; f < 4; ++f) {
    game.Frame(kDt);
    shown.push_back(game.s().cashText->text);
  }
  EXPECT_EQ(shown, (Texts{"1.50k", "1.40k", "1.30k", "1.20k", "1.10k"}));
}

TEST_F(BalanceDisplay, TheLatestOfQuickChangesIsShownLast) {
  cash().SetAmount(300);
  game.Frame(kDt);
  cash().SetAmount(400);
  game.Frame(kDt);
  cash().SetAmount(320);
  for (int i = 0; i < 6; ++i) game.Frame(kDt);
  EXPECT_EQ(game.s().cashText->text, "320");
}

TEST_F(BalanceDisplay, TheStartUpLoadIsCountedAndEndsOnTheStoredAmounts) {
  // The counters subscribe before the controller loads: the load counts up from the scene's
  // zero, and both the first frame and the counting end on the stored amount.
  game.store().SetString("test_cash", "1234");
  game.Restart();
  EXPECT_EQ(game.s().cashText->text, "0");
  game.Frame(kDt);
  EXPECT_EQ(game.s().cashText->text, "308") << "the counting step after the first frame's text";
  for (int i = 0; i < 4; ++i) game.Frame(kDt);
  EXPECT_EQ(game.s().cashText->text, "1.23k");
}

TEST_F(BalanceDisplay, ADestroyedViewStopsListening) {
  hx::Scene& scene = game.engine().scene();
  const size_t before = cash().ON_AMOUNT_CHANGE.Count();
  scene.Destroy(&game.s().balanceView->gameObject());
  game.Frame(kDt);
  EXPECT_EQ(cash().ON_AMOUNT_CHANGE.Count(), before - 1);
  cash().SetAmount(5);  // would reach a dead view if it still listened
  EXPECT_EQ(cash().Amount(), 5u);
}

// ---- Buy buttons ----

class BuyButtons : public BalanceDisplay {
 protected:
  template <class B>
  B* MakeButton() {
    hx::Scene& scene = game.engine().scene();
    hx::GameObject* go = scene.CreateObject("Buy");
    go->AddComponent<hx::RectTransform>();
    button = go->AddComponent<hx::Button>();
    go->AddComponent<ButtonAnimation>();
    hx::GameObject* text = scene.CreateObject("Text", &go->transform());
    text->AddComponent<hx::RectTransform>();
    label = text->AddComponent<hx::Label>();
    B* b = go->AddComponent<B>();
    const hx::TypeInfo& type = hx::TypeInfoOf<CurrencyButton>();
    *static_cast<hx::Ref<hx::Button>*>(type.FindField("_button")->address(static_cast<CurrencyButton*>(b))) = button;
    *static_cast<hx::Ref<hx::Label>*>(type.FindField("_buttonText")->address(static_cast<CurrencyButton*>(b))) = label;
    return b;
  }
  hx::Button* button = nullptr;
  hx::Label* label = nullptr;
};

TEST_F(BuyButtons, CashAndGemButtonsBindTheirCurrencyOnEnable) {
  auto* gems = MakeButton<GemButton>();
  EXPECT_EQ(gems->GetCurrencyModel(), &game.s().model->balanceModel.gemModel);
  auto* coins = MakeButton<CashButton>();
  EXPECT_EQ(coins->GetCurrencyModel(), &game.s().model->balanceModel.cashModel);
  auto* plain = MakeButton<CurrencyButton>();
  EXPECT_EQ(plain->GetCurrencyModel(), nullptr);
}

TEST_F(BuyButtons, PulsesEachTimeItIsEnabled) {
  auto* gems = MakeButton<GemButton>();
  for (int i = 0; i < 10; ++i) game.Frame(kDt);
  EXPECT_FALSE(hx::Tweens::Get().IsTweening(gems->transform()));
  gems->SetEnabled(false);
  gems->SetEnabled(true);
  EXPECT_TRUE(hx::Tweens::Get().IsTweening(gems->transform()));
}

TEST_F(BuyButtons, Texts) {
  auto* b = MakeButton<CashButton>();
  b->SetButtonText("Unlock", b->GetTextSprite(0), "105");
  EXPECT_EQ(label->text, "Unlock\n<sprite=0> 105");
  b->SetButtonText(b->GetTextSprite(1), "3");
  EXPECT_EQ(label->text, "<sprite=1> 3");
  b->SetButtonText("Rent");
  EXPECT_EQ(label->text, "Rent");
  b->SetButtonIconText(4);
  EXPECT_EQ(label->text, "<sprite=4>");
  EXPECT_EQ(b->GetNewLine(), std::string(1, '\n'));
}

TEST_F(BuyButtons, InteractionAndVisibility) {
  auto* b = MakeButton<CashButton>();
  b->SetButtonInteraction(false);
  EXPECT_FALSE(button->interactable);
  b->SetButtonInteraction(true);
  EXPECT_TRUE(button->interactable);
  b->SetButtonVisibility(false);
  EXPECT_FALSE(b->gameObject().activeSelf());
  b->SetButtonVisibility(true);
  EXPECT_TRUE(b->gameObject().activeSelf());
  // Without a button reference the call does nothing.
  auto* bare = game.engine().scene().CreateObject("Bare")->AddComponent<CurrencyButton>();
  bare->SetButtonInteraction(false);
  bare->SetButtonText("x");
  EXPECT_TRUE(button->interactable);
}

}  // namespace
}  // namespace hexpress::test
