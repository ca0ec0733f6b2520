// Delivery rewards on the code-built game scene, with the shipped effect and text templates:
// a delivery bursts confetti and a ring over the receiver and pops a "+N" (the parcel's
// cost and the cash icon) that rises, fades and hides; more deliveries than texts re-use
// the oldest; a gem collected sparkles round the courier while a coin does not; a bought
// building gets dust and confetti round it; each pickup squashes the courier and springs
// it back; and nothing happens once the component is gone. The shipped scene names every
// template.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Api.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RegisterUiTypes.h"
#include "game/RegisterGameTypes.h"
#include "game/city/BuildingView.h"
#include "game/city/DoAnimations.h"
#include "game/ui/DeliveryRewards.h"
#include "tests/game/core/GameHarness.h"
#include "tests/game/core/ShippedScene.h"

namespace hexpress::test {
namespace {

// Builds one scene for the tests: the harness's courier, a building at (6, 0, -2), a canvas and a
// DeliveryRewards with its five templates. Tests set things off through the harness, the
// controller or the building's event, then read particle counts, bounds and texts back from
// `rewards`. `assets` is declared before `h`, so it is destroyed after it, and the templates
// outlive the scene whose component points at them.
class Rewards : public ::testing::Test {
 protected:
  void SetUp() override {
    hx::RegisterUiTypes();
    hx::RegisterRenderTypes();
    RegisterGameTypes();
    h.Load();
    h.Frame();
    squash = h.s().player->AddComponent<DoAnimations>();
    building = h.engine().scene().CreateObject("Shop")->AddComponent<BuildingView>();
    building->transform().SetPosition({6, 0, -2});
    hx::GameObject* canvas = h.engine().scene().CreateObject("Texts");
    canvas->AddComponent<hx::Canvas>();
    hx::GameObject* o = h.engine().scene().CreateObject("Rewards");
    rewards = o->AddComponent<DeliveryRewards>();
    rewards->confettiTemplate = assets.LoadTemplate("templates/effects/confetti.json");
    rewards->ringTemplate = assets.LoadTemplate("templates/effects/ring.json");
    rewards->sparkleTemplate = assets.LoadTemplate("templates/effects/sparkle.json");
    rewards->dustTemplate = assets.LoadTemplate("templates/effects/dust.json");
    rewards->floatingTextTemplate = assets.LoadTemplate("templates/ui/floating_pay.json");
    rewards->textCanvas = canvas;
    // Set before the component's first frame, which makes the texts. With two, a third delivery
    // already has to take one that is in use.
    rewards->floatingTexts = 2;
    h.Frame();  // its first frame: effects made, handlers added
    // A fatal failure in SetUp keeps gtest from running the test body, so the tests dereference
    // these effects without checking them again.
    ASSERT_TRUE(rewards->Confetti() && rewards->Ring() && rewards->Sparkle() && rewards->Dust());
    ASSERT_EQ(rewards->Texts().size(), 2u);
  }
  // The texts on show at this moment, in the order of Texts(). The result is a snapshot: a text
  // that hides later stays in a vector taken earlier, which lets a test follow it through its
  // fade.
  std::vector<FloatingText*> Showing() const {
    std::vector<FloatingText*> out;
    for (const auto& t : rewards->Texts())
      if (t && t->gameObject().activeSelf()) out.push_back(t.Get());
    return out;
  }

  hx::AssetDatabase assets{ShippedContent()};
  GameHarness h;
  DeliveryRewards* rewards = nullptr;
  DoAnimations* squash = nullptr;
  BuildingView* building = nullptr;
};

TEST_F(Rewards, ADeliveryBurstsOverTheReceiverAndShowsItsPay) {
  for (const auto& t : rewards->Texts()) EXPECT_FALSE(t->gameObject().activeSelf()) << "texts start hidden";
  h.Deliver({4, 0, 6});
  hx::ParticleSystem& confetti = *rewards->Confetti();
  EXPECT_EQ(confetti.particleCount(), size_t(rewards->confettiCount));
  EXPECT_EQ(rewards->Ring()->particleCount(), 1u);
  EXPECT_EQ(rewards->Sparkle()->particleCount(), 0u) << "no gem yet";
  // Lowest plus highest is twice the middle of the burst, hence 2 * burstHeight; a tolerance of
  // 1.0 on the sum allows the middle to be 0.5 off, the same as for x below.
  EXPECT_NEAR(confetti.boundsMin().y + confetti.boundsMax().y, 2 * rewards->burstHeight, 1.0f);
  EXPECT_NEAR((confetti.boundsMin().x + confetti.boundsMax().x) / 2, 4, 0.5f);
  const std::vector<FloatingText*> showing = Showing();
  ASSERT_EQ(showing.size(), 1u);
  EXPECT_EQ(showing[0]->GetComponent<hx::Label>()->text, "+5<sprite=0>") << "the test parcel pays 5 coins";
  // The delivery was at height 0, so the text's starting height is textHeight alone.
  const float y0 = showing[0]->WorldPoint().y;
  EXPECT_NEAR(y0, rewards->textHeight, 1e-4f);
  for (int i = 0; i < 30; ++i) h.Frame();
  EXPECT_GT(showing[0]->WorldPoint().y, y0 + 0.5f) << "it rises";
  EXPECT_LT(showing[0]->GetComponent<hx::Label>()->color.a, 1.0f) << "and fades";
  for (int i = 0; i < 60; ++i) h.Frame();
  EXPECT_TRUE(Showing().empty()) << "then hides";
  // Together with the 30 and 60 frames above, 210 frames have run since the delivery.
  for (int i = 0; i < 120; ++i) h.Frame();
  EXPECT_EQ(confetti.particleCount(), 0u) << "confetti is gone within three seconds";
}

TEST_F(Rewards, MoreDeliveriesThanTextsReuseTheOldest) {
  h.Deliver({0, 0, 0});
  // A frame between the deliveries gives the two texts different ages, so which one is oldest is
  // not in doubt.
  h.Frame();
  h.Deliver({5, 0, 0});
  h.Frame();
  ASSERT_EQ(Showing().size(), 2u);
  // Expects the texts to be handed out in list order: the first delivery, at x = 0, took entry 0,
  // so that entry must be the one that jumps to x = 9.
  FloatingText* first = rewards->Texts()[0].Get();
  h.Deliver({9, 0, 0});
  EXPECT_EQ(Showing().size(), 2u);
  EXPECT_NEAR(first->WorldPoint().x, 9, 1e-4f) << "the oldest text moved to the newest delivery";
}

TEST_F(Rewards, AGemSparklesRoundTheCourierACoinDoesNot) {
  BalanceModel& balance = h.s().model->balanceModel;
  // Coin and gem arrive through the same event and differ only in the model passed. The coin goes
  // first, while the count is still 0, since the gem's particles would hide a wrong burst.
  h.s().controller->OnCurrencyDestroyedFireEvent(&balance.cashModel);
  EXPECT_EQ(rewards->Sparkle()->particleCount(), 0u);
  // Moved away from the origin before the gem, so a sparkle left at the origin would miss the
  // expected middle of -3.
  h.s().player->transform().SetPosition({-3, 0, 2});
  h.s().controller->OnCurrencyDestroyedFireEvent(&balance.gemModel);
  hx::ParticleSystem& sparkle = *rewards->Sparkle();
  EXPECT_EQ(sparkle.particleCount(), size_t(rewards->sparkleCount));
  EXPECT_NEAR((sparkle.boundsMin().x + sparkle.boundsMax().x) / 2, -3, 0.5f);
}

TEST_F(Rewards, ABoughtBuildingGetsDustAndConfetti) {
  // Raises the unlock event directly, so no money or purchase is needed to reach the handler.
  building->model.ON_BECKOME_UNLOCKED.Raise();
  hx::ParticleSystem& dust = *rewards->Dust();
  EXPECT_EQ(dust.particleCount(), size_t(rewards->dustCount));
  EXPECT_EQ(rewards->Confetti()->particleCount(), size_t(rewards->confettiCount));
  EXPECT_NEAR((dust.boundsMin().x + dust.boundsMax().x) / 2, 6, 0.6f) << "round the building";
  EXPECT_NEAR((dust.boundsMin().z + dust.boundsMax().z) / 2, -2, 0.6f);
}

TEST_F(Rewards, EachPickupSquashesTheCourierAndSpringsItBack) {
  hx::Transform& courier = h.s().player->transform();
  // The second round starts from the scale the first one left, so a squash that did not return
  // fully or works only once shows up here.
  for (int pickup = 0; pickup < 2; ++pickup) {
    SCOPED_TRACE(pickup);
    h.s().controller->OnPlayerGetParcelFireEvent(&h.content.parcel);
    // Starts at the resting scale and is lowered after each frame, because the squash is over by
    // the time the loop ends and a single reading then would miss it.
    float lowest = 1;
    for (int i = 0; i < 40; ++i) {
      h.Frame();
      lowest = std::min(lowest, courier.localScale().y);
    }
    EXPECT_LT(lowest, 0.8f) << "squashed";
    EXPECT_NEAR(courier.localScale().y, 1, 1e-4f) << "and back to its resting scale";
    EXPECT_NEAR(courier.localScale().x, 1, 1e-4f);
  }
}

TEST_F(Rewards, NothingHappensOnceTheComponentIsGone) {
  hx::ParticleSystem* confetti = rewards->Confetti();
  hx::Destroy(&rewards->gameObject());
  // Lets a frame pass before the handlers are counted, so removal that waits for the frame to
  // finish is covered too.
  h.Frame();
  EXPECT_EQ(h.s().controller->ON_PARCEL_DELIVERED.Count(), 1u) << "only the balance controller's handler is left";
  h.Deliver({0, 0, 0});  // would crash on a dangling handler
  (void)confetti;
}

TEST(ShippedRewards, TheSceneNamesEveryTemplateAndTheHudCanvas) {
  hx::AssetDatabase assets{ShippedContent()};
  // Created before the scene is loaded, so that errors logged during loading are captured.
  hx::LogCapture log;
  hx::Scene scene(true);
  ASSERT_TRUE(LoadShippedScene(assets, scene));
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
  std::vector<DeliveryRewards*> all;
  scene.FindObjectsOfType(all, true);
  ASSERT_EQ(all.size(), 1u);
  const DeliveryRewards& r = *all[0];
  for (const hx::Template* t : {r.confettiTemplate, r.ringTemplate, r.sparkleTemplate, r.dustTemplate}) {
    // Checked fatally because the next line goes through the root; the particle system must sit on
    // the root itself, not on a child.
    ASSERT_TRUE(t && t->root());
    EXPECT_NE(t->root()->GetComponent<hx::ParticleSystem>(), nullptr);
  }
  ASSERT_TRUE(r.floatingTextTemplate && r.floatingTextTemplate->root());
  EXPECT_NE(r.floatingTextTemplate->root()->GetComponent<FloatingText>(), nullptr);
  ASSERT_NE(r.textCanvas.Get(), nullptr);
  EXPECT_NE(r.textCanvas->GetComponent<hx::Canvas>(), nullptr);
}

}  // namespace
}  // namespace hexpress::test
