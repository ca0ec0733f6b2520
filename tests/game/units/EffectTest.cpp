// The pickup effect: pieces launched one every fifth of a second from above the receiver,
// the gem leaving with the first coin, a shared aim that a later delivery moves, every
// piece credited within its five seconds, and none lost when the scene goes first.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/Api.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/Settings.h"
#include "tests/game/units/UnitsFixture.h"

namespace hexpress::test {
namespace {

long Count(const std::vector<std::string>& lines, const std::string& line) {
  return std::count(lines.begin(), lines.end(), line);
}

class Effect : public ::testing::Test {
 protected:
  void SetUp() override {
    f.options.courierAt = {0, 0, 0};
    f.options.controllerAt = {2, 4, 1};
    f.Load();
    f.Frame();
  }
  // Frames of dt until `seconds` have passed, noting when new pieces appear and where they
  // stand in that frame (launched after the frame's physics, they have not moved yet).
  std::vector<double> SpawnTimes(double seconds, float dt = 0.01f) {
    std::vector<double> times;
    const double start = hx::Time::Since();
    while (hx::Time::Since() - start < seconds) {
      f.Frame(dt);
      for (hx::GameObject* p : f.Pieces()) {
        if (std::find(known.begin(), known.end(), p->GetHandle()) != known.end()) continue;
        known.push_back(p->GetHandle());
        times.push_back(hx::Time::Since() - start);
        spawnedAt.push_back(p->transform().position());
      }
    }
    return times;
  }
  hx::Transform& Courier() { return f.s().courier->transform(); }

  UnitsFixture f;
  std::vector<hx::Handle> known;
  std::vector<hx::Vec3> spawnedAt;
};

TEST_F(Effect, AimingObjectIsMadeOnTheFirstFrame) {
  hx::GameObject* helper = f.s().effect->helper.Get();
  ASSERT_NE(helper, nullptr);
  EXPECT_EQ(helper->name(), "helper_GameController");
  EXPECT_EQ(helper->transform().parent(), &f.s().effect->transform());
  EXPECT_EQ(helper->transform().localPosition(), hx::Vec3(0));
}

struct CountCase {
  const char* name;
  int pieces;
  std::vector<double> times;  // seconds after the start, to within a frame
};

class EffectCount : public Effect, public ::testing::WithParamInterface<CountCase> {};

TEST_P(EffectCount, PiecesLeaveOneEveryFifthOfASecondFromTheNextFrame) {
  const CountCase& c = GetParam();
  f.s().effect->FireEffect(&f.content.cash, c.pieces, {0, 3, 10}, &Courier());
  const std::vector<double> times = SpawnTimes(1.2);
  ASSERT_EQ(times.size(), c.times.size());
  if (times.empty()) return;
  EXPECT_NEAR(times[0], c.times[0], 1e-6);  // the frame after the start
  // Never closer than a fifth of a second, and at most a frame later than that.
  for (size_t i = 1; i < times.size(); ++i) {
    EXPECT_GE(times[i] - times[i - 1], 0.2 - 1e-6) << "piece " << i;
    EXPECT_LE(times[i] - times[i - 1], 0.2 + 0.0101) << "piece " << i;
  }
  for (const hx::Vec3& at : spawnedAt) EXPECT_EQ(at, hx::Vec3(0, 3, 10));
}

INSTANTIATE_TEST_SUITE_P(Cases, EffectCount,
                         ::testing::Values(CountCase{"None", 0, {}}, CountCase{"Negative", -2, {}},
                                           CountCase{"One", 1, {0.01}},
                                           CountCase{"Five", 5, {0.01, 0.21, 0.41, 0.61, 0.81}}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(Effect, DeliveryPaysCoinsAndTheGemLeavesWithTheFirstCoin) {
  ParcelModel parcel(&f.content.box);  // costs 3; the very first delivery also pays a gem
  f.s().controller->OnParcelDeliveredFireEvent(&parcel, {0, 0, 10});
  f.Frame(0.01f);
  std::vector<hx::GameObject*> pieces = f.Pieces();
  ASSERT_EQ(pieces.size(), 2u);
  std::vector<std::string> names{pieces[0]->name(), pieces[1]->name()};
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Coin", "Gem"}));
  // Both leave from 3 units above the receiver, before any physics step has moved them.
  for (hx::GameObject* p : pieces) {
    EXPECT_EQ(p->transform().position(), hx::Vec3(0, 3, 10));
    known.push_back(p->GetHandle());
  }
  const std::vector<double> later = SpawnTimes(0.5);
  EXPECT_EQ(later.size(), 2u);  // the other two coins
}

TEST_F(Effect, PiecesAreThrownUpAndTowardTheCourier) {
  f.s().effect->FireEffect(&f.content.cash, 1, {0, 3, 10}, &Courier());
  f.Frame(0.01f);
  hx::GameObject* helper = f.s().effect->helper.Get();
  EXPECT_NEAR(helper->transform().forward().z, -1, 1e-4);  // level, toward the courier
  EXPECT_NEAR(helper->transform().up().y, 1, 1e-4);
  f.Frames(3, 0.02f);
  auto* body = f.Pieces().at(0)->GetComponent<hx::Rigidbody>();
  EXPECT_LT(body->velocity().z, -3);
  EXPECT_GT(body->velocity().y, 3);
  // The off-centre push spins it, within the pieces' limit.
  const float spin = glm::length(body->angularVelocity());
  EXPECT_GT(spin, 0.5f);
  EXPECT_LE(spin, 7.01f);
}

TEST_F(Effect, LaterDeliveryMovesTheAimOfPiecesStillToCome) {
  f.s().effect->FireEffect(&f.content.cash, 5, {0, 3, 10}, &Courier());
  EXPECT_EQ(SpawnTimes(0.3).size(), 2u);
  f.s().effect->FireEffect(&f.content.cash, 1, {-8, 3, 0}, &Courier());
  EXPECT_EQ(SpawnTimes(1.0).size(), 4u);
  // The second run's one piece and the first run's last three leave from the new place.
  const std::vector<hx::Vec3> expected{{0, 3, 10}, {0, 3, 10}, {-8, 3, 0}, {-8, 3, 0}, {-8, 3, 0}, {-8, 3, 0}};
  EXPECT_EQ(spawnedAt, expected);
}

TEST_F(Effect, EveryPieceIsCreditedWithinFiveSecondsUntouched) {
  Courier().SetPosition({40, 0, 40});  // far from where the pieces fall
  CurrencyModel& cash = f.s().model->balanceModel.cashModel;
  const uint64_t before = cash.Amount();
  f.s().effect->FireEffect(&f.content.cash, 4, {0, 3, 0}, &Courier());
  SpawnTimes(5.5);
  EXPECT_EQ(cash.Amount(), before + 3);  // the last piece left 0.6 s after the first
  SpawnTimes(0.7);
  EXPECT_EQ(cash.Amount(), before + 4);
  EXPECT_TRUE(f.Pieces().empty());
}

TEST_F(Effect, PiecesFallToTheGroundAndCollectedOnesCreditAtOnce) {
  CurrencyModel& gems = f.s().model->balanceModel.gemModel;
  f.s().effect->FireEffect(&f.content.gems, 1, {0, 3, 0}, &Courier());
  SpawnTimes(3.0);
  ASSERT_EQ(f.Pieces().size(), 1u);
  hx::GameObject* gem = f.Pieces()[0];
  EXPECT_NEAR(gem->transform().position().y, 0.0f, 0.4f);  // resting on the ground
  f.s().courier->HandleContact(*gem);
  f.Frame();
  EXPECT_EQ(gems.Amount(), 1u);
  EXPECT_TRUE(f.Pieces().empty());
}

// The launcher's own list of its pieces is what the bot searches instead of the scene: it
// must hold exactly the scene's flying pieces, in the scene's order, and not grow with
// the pieces gone.
TEST_F(Effect, TheLauncherListsTheFlyingPiecesInTheScenesOrder) {
  Courier().SetPosition({40, 0, 40});
  EffectController& effect = *f.s().effect;
  auto listed = [&] {
    std::vector<hx::GameObject*> out;
    for (const hx::Ref<hx::GameObject>& piece : effect.Pieces())
      if (piece) out.push_back(piece.Get());
    return out;
  };
  effect.FireEffect(&f.content.cash, 4, {0, 3, 0}, &Courier());
  SpawnTimes(0.7);
  ASSERT_EQ(f.Pieces().size(), 4u);
  EXPECT_EQ(listed(), f.Pieces());
  f.s().courier->HandleContact(*f.Pieces()[1]);
  f.Frame();
  ASSERT_EQ(f.Pieces().size(), 3u);
  EXPECT_EQ(listed(), f.Pieces());
  effect.FireEffect(&f.content.cash, 1, {0, 3, 0}, &Courier());
  SpawnTimes(0.1);
  ASSERT_EQ(f.Pieces().size(), 4u);
  EXPECT_EQ(listed(), f.Pieces());
  EXPECT_EQ(effect.Pieces().size(), 4u) << "the collected piece is dropped at the next launch";
  SpawnTimes(5.5);
  EXPECT_TRUE(f.Pieces().empty());
  EXPECT_TRUE(listed().empty());
}

// A run launches a piece every fifth of a second; a currency that cannot make one is told
// once for that fault, however many pieces and runs follow.
TEST_F(Effect, ACurrencyThatCannotMakeAPieceIsToldOncePerFault) {
  hx::Template bare{"test/bare_coin"};
  bare.storage().CreateObject("Bare");  // a piece without a body to throw
  struct Case {
    const char* id;
    const hx::Template* skin;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"no_skin", nullptr,
       "EffectController. Currency no_skin has no piece template; its pieces are credited at once."},
      {"no_body", &bare, "EffectController. Currency no_body piece has no Rigidbody."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    CurrencyConfig broken;
    broken.ID = c.id;
    broken.skin = c.skin;
    hx::LogCapture log;
    for (int run = 0; run < 2; ++run) {
      f.s().effect->FireEffect(&broken, 4, {0, 3, 10}, &Courier());
      SpawnTimes(1.0);
    }
    EXPECT_EQ(log.Errors(), std::vector<std::string>{c.line});
  }
}

// A currency whose record has no piece template: said once at load, and each piece of a
// delivery is paid when it would have flown (nothing is lost, nothing is paid twice).
TEST_F(Effect, ACurrencyWithoutAPieceTemplateIsToldAtLoadAndPaidAtOnce) {
  f.content.cash.skin = nullptr;
  hx::LogCapture log;
  f.Load();
  f.Frame();
  const std::string told =
      "EffectController. Currency " + f.content.cash.ID + " has no piece template; its pieces are credited at once.";
  EXPECT_EQ(Count(log.Errors(), told), 1);
  CurrencyModel& cash = f.s().model->balanceModel.cashModel;
  CurrencyModel& gems = f.s().model->balanceModel.gemModel;
  const uint64_t cashBefore = cash.Amount(), gemsBefore = gems.Amount();
  Courier().SetPosition({40, 0, 40});  // nothing is collected: the gem expires
  ParcelModel parcel(&f.content.box);  // costs 3; the very first delivery also pays a gem
  for (int delivery = 1; delivery <= 2; ++delivery) {
    f.s().controller->OnParcelDeliveredFireEvent(&parcel, {0, 0, 10});
    SpawnTimes(0.7);  // the run's launches: each coin is paid when it would have flown
    EXPECT_EQ(cash.Amount(), cashBefore + 3u * uint64_t(delivery));
    for (hx::GameObject* p : f.Pieces()) EXPECT_EQ(p->name(), "Gem");
  }
  SpawnTimes(6);
  EXPECT_EQ(cash.Amount(), cashBefore + 6u);
  EXPECT_EQ(gems.Amount(), gemsBefore + 1u) << "the gem still flies and is credited";
  EXPECT_EQ(hx::Settings::Get().GetString("test_cash"), std::to_string(cashBefore + 6u));
  EXPECT_EQ(Count(log.Errors(), told), 1) << "told once, not per piece";
}

// A delivery's money is earned when the delivery is made: pieces still flying when the
// scene goes (a reload, or the game quitting), and pieces of a run not launched yet, are
// credited then, each exactly once.
TEST_F(Effect, PiecesInFlightAndStillToComeAreCreditedOnceWhenTheSceneGoes) {
  struct Case {
    const char* name;
    std::function<void(UnitsFixture&)> end;
  };
  const std::vector<Case> cases = {
      {"reload",
       [](UnitsFixture& g) {
         hx::ReloadScene();
         g.Frame();
       }},
      {"quit", [](UnitsFixture& g) { g.engine().scene().DestroyAll(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.Load();
    f.Frame();
    hx::Settings::Get().DeleteAll();
    f.s().model->balanceModel.cashModel.LoadCurrency();
    f.s().model->balanceModel.gemModel.LoadCurrency();
    Courier().SetPosition({40, 0, 40});  // nothing is collected
    f.s().effect->FireEffect(&f.content.cash, 4, {0, 3, 0}, &Courier());
    f.s().effect->FireEffect(&f.content.gems, 1, {0, 3, 0}, &Courier());
    SpawnTimes(0.25);
    ASSERT_EQ(f.Pieces().size(), 3u) << "two coins and the gem in the air, two coins to come";
    hx::LogCapture log;
    c.end(f);
    EXPECT_EQ(hx::Settings::Get().GetString("test_cash"), "4");
    EXPECT_EQ(hx::Settings::Get().GetString("test_gems"), "1");
    EXPECT_EQ(Count(log.Infos(), "ADD MONEY"), 5);
    if (std::string(c.name) == "reload") {
      for (int i = 0; i < 400; ++i) f.Frame();
      EXPECT_EQ(f.s().model->balanceModel.cashModel.Amount(), 4u);
      EXPECT_EQ(f.s().model->balanceModel.gemModel.Amount(), 1u);
    }
    EXPECT_EQ(hx::Settings::Get().GetString("test_cash"), "4");
  }
}

}  // namespace
}  // namespace hexpress::test
