// The unit model's health and record rules, and the unit view's set-up: skins, nodes,
// facing, the parcel in the hands, the pulse and the courier's node announcements.
#include <gtest/gtest.h>

#include "engine/core/Api.h"
#include "tests/game/units/UnitsFixture.h"

namespace hexpress::test {
namespace {

using Strings = std::vector<std::string>;

// Checks the unit model alone first, by writing health and records and counting the events that
// come back, and then the courier's view in a whole scene built by UnitsFixture. The model tests
// need no engine frame. The view tests load the fixture, change a model or call the view, and then
// read the skin, the events or the captured log. Where an object should be gone, they hold it in a
// hx::Ref and run a frame before looking.
struct HealthCase {
  const char* name;
  std::vector<float> writes;
  int healthEvents, deaths;
  bool deadAfter;
};

class Health : public ::testing::TestWithParam<HealthCase> {};

TEST_P(Health, EveryWriteAnnouncedEveryLowWriteKills) {
  const HealthCase& c = GetParam();
  UnitConfig config;
  // The ID appears in the death line that is counted in the log below.
  config.ID = "hero";
  UnitModel model;
  model.SetConfig(&config);
  int healthEvents = 0, deaths = 0;
  model.ON_HEALTH_CHANGE.Add([&](UnitModel&) { ++healthEvents; });
  model.ON_DIED.Add([&](UnitModel&) { ++deaths; });
  hx::LogCapture log;
  // The writes go to one model in order, so a case can show what an earlier write leaves behind.
  // With {0, 50} the first write raises both events, the second only the health event, and the
  // unit is still dead: 2, 1, true.
  for (float h : c.writes) model.SetHealth(h);
  EXPECT_EQ(healthEvents, c.healthEvents);
  EXPECT_EQ(deaths, c.deaths);
  EXPECT_EQ(model.GetIsDead(), c.deadAfter);
  EXPECT_EQ(log.Count("UnitModel. hero is Dead."), static_cast<size_t>(c.deaths));
}

// ZeroTwice expects 2 deaths because dying is announced per low write, not once per unit.
// BelowZero shows that the test for death is not an exact match with 0.
INSTANTIATE_TEST_SUITE_P(Cases, Health,
                         ::testing::Values(HealthCase{"Alive", {10, 5}, 2, 0, false},
                                           HealthCase{"ZeroTwice", {0, 0}, 2, 2, true},
                                           HealthCase{"BelowZero", {-3}, 1, 1, true},
                                           HealthCase{"RevivedStaysDead", {0, 50}, 2, 1, true}),
                         [](const auto& tc) { return std::string(tc.param.name); });

// SetHealth announces the new health before it tests for death, and the test reads the stored
// value, not its argument. Here the nested SetHealth(1) has finished by the time the outer
// SetHealth(0) gets to that test, so it sees 1 and nobody dies.
TEST(Health, DeathTestReadsTheHealthAfterTheAnnouncement) {
  UnitModel model;
  int deaths = 0;
  // A listener that heals the unit at once saves it.
  model.ON_HEALTH_CHANGE.Add([&](UnitModel& m) {
    // The nested write announces again and calls this listener a second time; health is 1 by then,
    // so the condition stops the recursion.
    if (m.Health() <= 0) m.SetHealth(1);
  });
  model.ON_DIED.Add([&](UnitModel&) { ++deaths; });
  model.SetHealth(0);
  EXPECT_EQ(deaths, 0);
  EXPECT_FALSE(model.GetIsDead());
}

TEST(UnitRecord, TheDisplayNameFallsBackToTheID) {
  struct Case {
    const char* id;
    const char* displayName;
    const char* shown;
  };
  for (const Case c : {Case{"courier_runner", "Swift Runner", "Swift Runner"},
                       Case{"courier_runner", "", "courier_runner"}, Case{"", "", ""}}) {
    UnitConfig config;
    config.ID = c.id;
    config.displayName = c.displayName;
    UnitModel model;
    model.SetConfig(&config);
    EXPECT_EQ(model.GetDisplayName(), c.shown) << c.id << " / " << c.displayName;
    EXPECT_EQ(model.GetID(), c.id);
  }
  EXPECT_EQ(UnitModel().GetDisplayName(), "") << "no record, no name";
}

TEST(UnitRecord, OnlyADifferentRecordIsAnnounced) {
  UnitConfig a, b;
  a.speed = 4;
  UnitModel model;
  int changes = 0;
  model.ON_CONFIG_CHANGE.Add([&](UnitModel&) { ++changes; });
  // A new model has no record, so null is no change. After that a counts, the second a does not,
  // and b does, which makes 2.
  model.SetConfig(nullptr);
  model.SetConfig(&a);
  model.SetConfig(&a);
  model.SetConfig(&b);
  EXPECT_EQ(changes, 2);
  // The record is now b, whose rotation speed was not touched here, so 10 is what the model gives
  // for an unset one.
  EXPECT_EQ(model.GetRotationSpeed(), 10);
  EXPECT_EQ(UnitModel().GetSpeed(), 0);
}

TEST(UnitView, CourierGetsItsSkinNodesAndFacingOnCreation) {
  UnitsFixture f;
  hx::LogCapture log;
  f.Load();
  PlayerView& courier = *f.s().courier;
  ASSERT_TRUE(courier.skinUnit);
  EXPECT_EQ(courier.skinUnit->transform().parent(), &courier.transform());
  ASSERT_TRUE(courier.unitSkinSettings);
  // Comparing handles proves that the settings come from the skin instance now on the courier.
  EXPECT_EQ(courier.unitSkinSettings->gameObject().GetHandle(), courier.skinUnit->GetHandle());
  EXPECT_NE(courier.GetBody(), nullptr);
  EXPECT_NE(f.AnimationOf(courier), nullptr);
  // A first courier skin faces (0, 180, 0); the pop-in plays on every new skin.
  const hx::Vec3 facing = courier.skinUnit->transform().localEulerAngles();
  EXPECT_NEAR(facing.y, 180, 1e-3);
  EXPECT_EQ(courier.GetComponent<RecordingPop>()->pops, 1);
  // The whole list is compared, so the order counts too: the weapon joint is announced before the
  // vehicle node.
  EXPECT_EQ(Lines(log, "UnitView. "), (Strings{"UnitView. UpdateView: courier", "UnitView. ON_WEAPON_JOINT_CREATED.",
                                               "UnitView. ON_NODE_FOR_VEHICLE_CREATED."}));
  EXPECT_EQ(log.Count("GameView. CreatePlayerView."), 1u);
}

TEST(UnitView, NewCourierRecordRebuildsSkinKeepsFacingAndDropsTheParcel) {
  UnitsFixture f;
  f.Load();
  f.Frame();
  PlayerView& courier = *f.s().courier;
  hx::Ref<hx::GameObject> firstSkin = courier.skinUnit;
  // 90 differs from the 180 of a first skin, so finding it on the next skin proves that the facing
  // was carried over.
  firstSkin->transform().SetLocalEulerAngles({0, 90, 0});
  int weaponNodes = 0;
  // Added after Load, so the announcement for the first skin is not counted.
  courier.ON_NODE_FOR_WEAPON_CREATED.Add([&](hx::Transform* node) { weaponNodes += node != nullptr; });
  f.s().controller->OnPlayerGetParcelFireEvent(&f.content.box);
  ASSERT_TRUE(courier.PlayerHasParcel());
  std::vector<const ParcelConfig*> lost;
  f.s().controller->ON_PLAYER_LOST_PARCEL.Add([&](const ParcelConfig* p) { lost.push_back(p); });

  courier.CurrentPlayerChenged(&f.content.otherCourier);
  EXPECT_EQ(courier.skinUnit->name(), "OtherCourierSkin");
  EXPECT_NEAR(courier.skinUnit->transform().localEulerAngles().y, 90, 1e-3);
  EXPECT_EQ(weaponNodes, 1);
  EXPECT_EQ(lost, (std::vector<const ParcelConfig*>{&f.content.box}));
  EXPECT_FALSE(courier.PlayerHasParcel());
  // The old skin is checked only after a frame, which gives its removal time to finish.
  f.Frame();
  EXPECT_FALSE(firstSkin);

  // The same record again changes nothing; empty-handed, nothing is dropped.
  courier.CurrentPlayerChenged(&f.content.otherCourier);
  EXPECT_EQ(weaponNodes, 1);
  EXPECT_EQ(lost.size(), 1u);
}

TEST(UnitView, ParcelInTheHandsFollowsTheKind) {
  UnitsFixture f;
  f.Load();
  f.Frame();
  PlayerView& courier = *f.s().courier;
  hx::LogCapture log;
  courier.parcelModel.SetConfig(&f.content.box);
  ASSERT_TRUE(courier.skinParcel);
  EXPECT_EQ(courier.skinParcel->transform().parent(), courier.GetParcelNode());
  EXPECT_EQ(courier.skinParcel->transform().localPosition(), hx::Vec3(0));
  // A Ref, not a raw pointer, so that it reads as empty once the object is destroyed.
  hx::Ref<hx::GameObject> shown = courier.skinParcel;
  courier.parcelModel.SetConfig(nullptr);
  f.Frame();
  EXPECT_FALSE(shown);
  EXPECT_EQ(Lines(log, "anim "), (Strings{"anim Courier get parcel", "anim Courier lost parcel"}));
}

TEST(UnitView, PulseDipsAndSpringsBack) {
  UnitsFixture f;
  f.Load();
  f.Frame();
  PlayerView& courier = *f.s().courier;
  courier.PlayPulsAnimation();
  f.Frames(5, 0.016f);  // 0.08 s: the bottom of the dip
  EXPECT_NEAR(courier.transform().localScale().x, 0.8f, 0.02f);
  float peak = 0;
  // Twenty frames of 0.016 s add 0.32 s to the 0.08 s already run. The peak is sampled on each
  // frame because the overshoot is over by the time the scale settles at 1.
  for (int i = 0; i < 20; ++i) {
    f.Frame(0.016f);
    peak = std::max(peak, courier.transform().localScale().x);
  }
  EXPECT_GT(peak, 1.0f);  // the overshoot of the return
  EXPECT_NEAR(courier.transform().localScale().x, 1.0f, 1e-4);
}

TEST(UnitView, HealthChangeIsLoggedAndTheCourierDeathReloads) {
  UnitsFixture f;
  f.Load();
  f.Frame();
  hx::LogCapture log;
  // Taken before the death, since f.s().courier is replaced when the scene is built again.
  hx::Ref<hx::GameObject> firstCourier = &f.s().courier->gameObject();
  f.s().courier->model.SetHealth(2.5f);
  EXPECT_TRUE(log.Contains("UnitView. OnHealthChange. Health: 2.5"));
  f.s().courier->model.SetHealth(0);
  f.Frame();
  // The scene was built anew: a new courier, the old one gone.
  EXPECT_FALSE(firstCourier);
  EXPECT_NE(hx::FindObjectOfType<PlayerView>(), nullptr);
}

}  // namespace
}  // namespace hexpress::test
