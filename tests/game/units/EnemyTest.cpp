// Enemies: called up by pickups outside the tutorial, placed at a spawn point, chasing the
// courier while it carries their kind, retreating when the parcel is gone, and killed only
// by traps, two seconds before they vanish; none without the units' factory.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "tests/game/units/UnitsFixture.h"

namespace hexpress::test {
namespace {

using Strings = std::vector<std::string>;

struct CallUpCase {
  const char* name;
  bool spawnEnemies, tutorial;
  const char* kind;  // "box", "stray" (lists no enemy)
  size_t enemies;
  Strings errors;
};

class CallUp : public ::testing::TestWithParam<CallUpCase> {};

TEST_P(CallUp, PickupCallsUpOneEnemyWhenAllowed) {
  const CallUpCase& c = GetParam();
  UnitsFixture f;
  f.options.spawnEnemies = c.spawnEnemies;
  f.options.showTutorial = c.tutorial;  // a first run: the tutorial runs
  f.Load();
  f.Frame();
  ASSERT_EQ(f.s().controller->IsTutorial(), c.tutorial);
  hx::LogCapture log;
  const ParcelConfig* kind = std::string(c.kind) == "box" ? &f.content.box : &f.content.stray;
  f.s().controller->OnPlayerGetParcelFireEvent(kind);
  EXPECT_EQ(f.Enemies().size(), c.enemies);
  Strings errors;
  for (const std::string& e : log.Errors())
    if (e.rfind("GameView.", 0) == 0) errors.push_back(e);
  EXPECT_EQ(errors, c.errors);
  EXPECT_EQ(log.Count("GameView. CreateEnemyView."), c.spawnEnemies && !c.tutorial ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CallUp,
    ::testing::Values(CallUpCase{"Allowed", true, false, "box", 1, {}},
                      CallUpCase{"SwitchedOff", false, false, "box", 0, {}},
                      CallUpCase{"DuringTheTutorial", true, true, "box", 0, {}},
                      CallUpCase{
                          "KindWithoutEnemies",
                          true,
                          false,
                          "stray",
                          0,
                          {"GameView. Warning. Enemy Config has not been set in Parcel's Config. Parcel ID: stray"}}),
    [](const auto& tc) { return std::string(tc.param.name); });

// Empty lists that enemies are drawn from are told once, when the game starts, not at every
// pickup that finds them empty.
TEST(CallUp, EmptyListsAreToldOnceAtTheStart) {
  UnitsFixture f;
  f.options.spawnPoints = {};
  f.Load();
  f.content.box.enemyConfigs.clear();
  hx::LogCapture log;
  f.Frame();
  for (int i = 0; i < 3; ++i) {
    f.s().controller->OnPlayerGetParcelFireEvent(&f.content.box);
    f.s().controller->OnPlayerGetParcelFireEvent(&f.content.stray);
    f.s().controller->OnPlayerGetParcelFireEvent(&f.content.envelope);
    f.Frame();
  }
  Strings errors;
  for (const std::string& e : log.Errors())
    if (e.rfind("GameView.", 0) == 0) errors.push_back(e);
  EXPECT_EQ(errors, (Strings{"GameView. No enemy spawn points; enemies appear and walk off at the world origin.",
                             "GameView. Warning. Enemy Config has not been set in Parcel's Config. Parcel ID: box",
                             "GameView. Warning. Enemy Config has not been set in Parcel's Config. Parcel ID: stray"}));
  EXPECT_EQ(f.Enemies().size(), 3u);  // the envelopes' enemies, at the origin
}

// A game view without the units' factory beside it makes no units: the courier keeps its
// empty model and pickups call up nobody, and the missing factory is told once.
TEST(CallUp, WithoutTheUnitFactoryNoUnitsAreMadeAndThatIsToldOnce) {
  UnitsFixture f;
  f.options.unitFactory = false;
  hx::LogCapture log;
  f.Load();
  f.Frame();
  EXPECT_EQ(f.s().view->playerView.Get(), nullptr);
  EXPECT_EQ(f.s().courier->model.Config(), nullptr);
  f.s().controller->OnPlayerGetParcelFireEvent(&f.content.box);
  f.s().controller->OnPlayerGetParcelFireEvent(&f.content.box);
  EXPECT_TRUE(f.Enemies().empty());
  EXPECT_EQ(log.Count("GameView. CreatePlayerView."), 1u);
  EXPECT_EQ(log.Count("GameView. CreateEnemyView."), 2u);
  Strings errors;
  for (const std::string& e : log.Errors())
    if (e.rfind("GameView.", 0) == 0) errors.push_back(e);
  EXPECT_EQ(errors, Strings{"GameView. No UnitFactory beside the game view; no courier model and no enemies."});
}

TEST(CallUp, FirstRunPickupRaisesNoneAndEveryPickupAfterTheFirstDeliveryDoes) {
  UnitsFixture f;
  f.options.showTutorial = true;
  f.options.receivers = {{"Receiver", {0, 0, 30}, &f.content.box}};
  f.Load();
  f.Frame();
  f.s().controller->OnPlayerGetParcelFireEvent(&f.content.box);
  EXPECT_TRUE(f.Enemies().empty());
  f.s().courier->HandleContact(f.s().receivers[0]->gameObject());
  f.Frames(60);  // the delivery lands and ends the tutorial
  EXPECT_FALSE(f.s().controller->IsTutorial());
  f.s().controller->OnPlayerGetParcelFireEvent(&f.content.box);
  f.s().controller->OnPlayerGetParcelFireEvent(&f.content.box);
  EXPECT_EQ(f.Enemies().size(), 2u);
}

TEST(CallUp, KindListingTwoEnemiesGivesBothOverTime) {
  hx::Random::Seed(5);
  UnitsFixture f;
  f.Load();
  f.Frame();
  for (int i = 0; i < 20; ++i) f.s().view->CreateEnemyView(&f.content.envelope);
  int a = 0, b = 0;
  for (EnemyView* e : f.Enemies()) {
    (e->GetConfig() == &f.content.enemyA ? a : b)++;
    EXPECT_EQ(e->name(), e->model.GetID());
    EXPECT_EQ(e->parcelModel.Config(), &f.content.envelope);
    EXPECT_FALSE(e->skinParcel);  // an enemy carries no parcel body
  }
  EXPECT_GT(a, 0);
  EXPECT_GT(b, 0);
}

// One box enemy, called up at the start; the courier at the origin.
class Enemy : public ::testing::Test {
 protected:
  void SetUp() override {
    f.options.spawnPoints = {{12, 0, 0}};
    f.Load();
    f.Frame();
    enemy = f.s().view->CreateEnemyView(&f.content.box);
    ASSERT_NE(enemy, nullptr);
  }
  float Distance() { return glm::distance(enemy->transform().position(), f.s().courier->transform().position()); }
  UnitsFixture f;
  EnemyView* enemy = nullptr;
};

TEST_F(Enemy, StandsAtTheOriginUntilItsFirstFrameThenChasesFromASpawnPoint) {
  EXPECT_EQ(enemy->transform().position(), hx::Vec3(0));
  EXPECT_EQ(enemy->Target(), nullptr);
  f.Frame();
  EXPECT_EQ(enemy->Target(), &f.s().courier->transform());
  EXPECT_TRUE(f.AnimationOf(*enemy)->walking);
  const float start = Distance();
  EXPECT_NEAR(start, 12, 0.1f);
  f.Frames(60);
  EXPECT_LT(Distance(), start - 2);
}

TEST_F(Enemy, WithinOneUnitItNeitherMovesNorTurns) {
  f.Frame();
  enemy->transform().SetPosition({0.8f, 0, 0});
  const hx::Quat facing = enemy->transform().rotation();
  f.Frames(30);
  EXPECT_EQ(enemy->transform().position(), hx::Vec3(0.8f, 0, 0));
  EXPECT_LT(hx::math::Angle(enemy->transform().rotation(), facing), 0.01f);
  f.s().courier->transform().SetPosition({-5, 0, 0});  // the courier moves away: the chase resumes
  f.Frames(30);
  EXPECT_LT(enemy->transform().position().x, 0.8f);
}

TEST_F(Enemy, RetreatsOnAnyLossAndReturnsOnlyForItsOwnKind) {
  f.Frame();
  f.s().controller->OnPlayerLostParcelFireEvent(&f.content.envelope);
  EXPECT_EQ(enemy->Target(), f.s().spawnPoints[0]);
  f.s().controller->OnPlayerGetParcelFireEvent(&f.content.envelope);
  EXPECT_EQ(enemy->Target(), f.s().spawnPoints[0]);
  f.s().controller->OnPlayerGetParcelFireEvent(&f.content.box);
  EXPECT_EQ(enemy->Target(), &f.s().courier->transform());
}

TEST_F(Enemy, CreatedDuringTheAnnouncementDoesNotHearIt) {
  // The call-up happens inside the pickup announcement; the new enemy subscribes later.
  f.s().controller->OnPlayerLostParcelFireEvent(&f.content.box);
  f.s().controller->OnPlayerGetParcelFireEvent(&f.content.box);
  EXPECT_EQ(f.Enemies().size(), 2u);
  f.Frame();
  for (EnemyView* e : f.Enemies()) EXPECT_EQ(e->Target(), &f.s().courier->transform());
}

TEST(EnemyTrap, TrapKillsTwoSecondsBeforeItVanishesAndDeathIsLoggedPerTrap) {
  UnitsFixture f;
  f.options.spawnPoints = {{10, 0, 0}};
  f.options.traps = {{6, 0, 0}, {6, 0, 0.3f}};  // two overlapping traps on the way
  f.Load();
  f.Frame();
  hx::Ref<EnemyView> enemy = f.s().view->CreateEnemyView(&f.content.box);
  hx::LogCapture log;
  ASSERT_TRUE(f.RunUntil([&] { return enemy->model.GetIsDead(); }, 300));
  const double diedAt = hx::Time::Since();
  EXPECT_EQ(log.Count("UnitModel. enemy_a is Dead."), 2u);
  EXPECT_TRUE(f.RunUntil([&] { return !enemy; }, 300));
  EXPECT_NEAR(hx::Time::Since() - diedAt, 2.0, 0.04);
}

TEST(EnemyTrap, DeadEnemyStandsStill) {
  UnitsFixture f;
  f.options.spawnPoints = {{10, 0, 0}};
  f.Load();
  f.Frame();
  EnemyView* enemy = f.s().view->CreateEnemyView(&f.content.box);
  f.Frames(10);
  enemy->model.SetHealth(0);
  const hx::Vec3 where = enemy->transform().position();
  f.Frames(60);
  EXPECT_EQ(enemy->transform().position(), where);
  EXPECT_TRUE(f.AnimationOf(*enemy)->walking);
}

TEST(EnemyTrap, DestroyedEnemyTakesNoFurtherPartInTheParcelEvents) {
  UnitsFixture f;
  f.Load();
  f.Frame();
  f.s().view->CreateEnemyView(&f.content.box)->model.SetHealth(0);
  f.Frames(150);  // 2.5 s: gone
  EXPECT_TRUE(f.Enemies().empty());
  f.s().controller->OnPlayerLostParcelFireEvent(&f.content.box);  // would reach a deleted enemy
  f.s().controller->OnPlayerGetParcelFireEvent(&f.content.box);
  EXPECT_EQ(f.Enemies().size(), 1u);
}

}  // namespace
}  // namespace hexpress::test
