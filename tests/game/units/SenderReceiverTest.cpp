// Senders' pause between parcels; receivers' and policemen's reactions to the carried kind:
// icons, waving, walking out and back, and the turn toward the courier.
#include <gtest/gtest.h>

#include "tests/game/units/UnitsFixture.h"

namespace hexpress::test {
namespace {

using Strings = std::vector<std::string>;

// Checks the people around the courier in two halves. The first runs a sender's clock frame by
// frame, from the scene load or from a pickup, until a parcel shows. The second loads receivers of
// two kinds and a policeman, raises the controller's get and lost events, and reads the reactions
// from the radar icons, the logged animations and the positions after some frames. Those events
// reach everybody, and the carried kind decides who reacts.
struct SpawnCase {
  const char* name;
  float dt;
  bool spawnOnStart;
  float rate;
  int showsOnFrame;  // frames after the scene load; 1 is the first frame (the sender's first)
};

class SenderSpawn : public ::testing::TestWithParam<SpawnCase> {};

TEST_P(SenderSpawn, FirstParcelShowsOncePauseHasPassed) {
  const SpawnCase& c = GetParam();
  UnitsFixture f;
  f.options.senders = {{"Sender", {5, 0, 5}, &f.content.box, c.spawnOnStart}};
  f.Load();
  // The model exists only after Load, and the sender starts counting in the first frame, so the
  // pause has to be set between the two.
  f.s().model->balanceModel.parcelSpawnRate = c.rate;
  SenderView& sender = *f.s().senders[0];
  // The two frames beyond the expected one check that the parcel stays once it is shown.
  for (int frame = 1; frame <= c.showsOnFrame + 2; ++frame) {
    f.Frame(c.dt);
    EXPECT_EQ(sender.HasWaitingParcel(), frame >= c.showsOnFrame) << "frame " << frame;
  }
  EXPECT_FLOAT_EQ(sender.ParcelSpawnRate(), c.rate);
}

// Quarter and half seconds add up exactly in floating point, so the sums really land on the limit:
// 6 * 0.5 = 3.0 shows nothing and the 7th frame, 3.5, does. With a pause of 1 the 4th quarter is
// the limit and the 5th shows it.
INSTANTIATE_TEST_SUITE_P(Cases, SenderSpawn,
                         ::testing::Values(SpawnCase{"OnStart", 0.25f, true, 3, 1},
                                           // 3.0 s is not past 3: the 13th quarter second is.
                                           SpawnCase{"QuarterSeconds", 0.25f, false, 3, 13},
                                           SpawnCase{"HalfSeconds", 0.5f, false, 3, 7},
                                           SpawnCase{"ShortPause", 0.25f, false, 1, 5}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(SenderSpawn, ClockStandsStillWhileAParcelWaitsAndRestartsAfterAPickup) {
  UnitsFixture f;
  f.options.senders = {{"Sender", {5, 0, 5}, &f.content.box, true}};
  f.Load();
  SenderView& sender = *f.s().senders[0];
  sender._timeFromLastSpawn = 1.5f;  // as the scene may set it
  // 5 s pass, more than the whole pause, and the clock must not have moved.
  f.Frames(10, 0.5f);
  EXPECT_FLOAT_EQ(sender._timeFromLastSpawn, 1.5f);
  f.s().courier->HandleContact(sender.gameObject());
  f.Frame(0.5f);  // the parcel still counts as shown in the frame of the pickup
  EXPECT_FLOAT_EQ(sender._timeFromLastSpawn, 1.5f);
  // The first frame that counts again goes on from 1.5, not from zero; the clock is reset only
  // when the next parcel shows.
  f.Frame(0.5f);  // 2.0
  EXPECT_FALSE(sender.HasWaitingParcel());
  f.Frames(2, 0.5f);  // 3.0: not yet past
  EXPECT_FALSE(sender.HasWaitingParcel());
  f.Frame(0.5f);  // 3.5
  EXPECT_TRUE(sender.HasWaitingParcel());
  EXPECT_FLOAT_EQ(sender._timeFromLastSpawn, 0);
}

TEST(SenderSpawn, SenderKeepsFacingTheCourier) {
  UnitsFixture f;
  f.options.senders = {{"Sender", {0, 0, 0}, &f.content.box, true}};
  f.options.courierAt = {-4, 0, 0};
  f.Load();
  f.Frame();
  const hx::Vec3 forward = f.s().senders[0]->transform().forward();
  // The courier stands on the -x side. A sender has turned fully within its first frame, while a
  // receiver takes longer, as tested below.
  EXPECT_NEAR(forward.x, -1, 1e-4);
}

// Two box receivers, one envelope receiver and a box policeman.
class Receivers : public ::testing::Test {
 protected:
  void SetUp() override {
    f.options.receivers = {{"BoxOne", {8, 0, 0}, &f.content.box},
                           {"BoxTwo", {-8, 0, 0}, &f.content.box},
                           {"Letters", {0, 0, 8}, &f.content.envelope}};
    // Home is the place where he starts, so without a matching parcel he has no way to go.
    f.options.policemen = {{"Police", {0, 0, -10}, &f.content.box, true, {0, 0, -10}}};
    f.options.spawnEnemies = false;
    f.Load();
    f.Frame();
  }
  // False both for a hidden icon and for none at all. That an icon exists is checked by the first
  // test below.
  bool IconShown(UnitView& u) {
    RecordingRadarIcon* icon = f.IconOf(u);
    return icon && icon->vis->activeSelf();
  }
  UnitsFixture f;
};

TEST_F(Receivers, EachGetsAHiddenIconForItsKind) {
  ReceiverView& letters = *f.s().receivers[2];
  RecordingRadarIcon* icon = f.IconOf(letters);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->text, "<sprite=4>");
  EXPECT_EQ(icon->target.Get(), &letters.transform());
  EXPECT_FALSE(IconShown(letters));
  // The icon lives under the radar canvas and not under the receiver, which it knows only as its
  // target.
  EXPECT_EQ(letters.GetUIParcelIcon()->transform().parent(), &f.s().view->gameHud->canvasParcelsRadar->transform());
}

TEST_F(Receivers, MatchingKindWavesAndShowsIconsUntilAnyOfThemIsDelivered) {
  ReceiverView& one = *f.s().receivers[0];
  ReceiverView& two = *f.s().receivers[1];
  ReceiverView& letters = *f.s().receivers[2];
  hx::LogCapture log;
  f.s().controller->OnPlayerGetParcelFireEvent(&f.content.box);
  EXPECT_TRUE(IconShown(one));
  EXPECT_TRUE(IconShown(two));
  EXPECT_FALSE(IconShown(letters));
  EXPECT_EQ(Lines(log, "anim BoxOne"), (Strings{"anim BoxOne walking on", "anim BoxOne waving on"}));
  EXPECT_TRUE(Lines(log, "anim Letters").empty());
  // The policeman walks, but does not wave.
  EXPECT_EQ(Lines(log, "anim Police"), Strings{"anim Police walking on"});
  // All three receivers are told, the envelope one included; it compares the kind and does nothing
  // more.
  EXPECT_EQ(log.Count("ReceiverView. OnPlayerGetParcel"), 3u);

  // Cleared so that the lines checked next come from the delivery alone.
  log.Clear();
  f.s().courier->HandleContact(one.gameObject());
  EXPECT_FALSE(IconShown(one));
  // Only the first receiver was touched. The second reacts to the loss of its kind, not to a
  // contact of its own.
  EXPECT_FALSE(IconShown(two));
  EXPECT_EQ(Lines(log, "anim BoxTwo"), (Strings{"anim BoxTwo walking off", "anim BoxTwo waving off"}));
  EXPECT_EQ(log.Count("ReceiverView. OnPlayerLostParcel"), 3u);
}

TEST_F(Receivers, LongFrameTurnsAReceiverFullyTowardTheCourier) {
  ReceiverView& one = *f.s().receivers[0];  // at (8, 0, 0); the courier at the origin
  // Forward is now +z and the courier lies toward -x, a quarter turn away.
  one.transform().SetRotation(hx::math::Identity());
  f.Frame(0.05f);  // half a turn's worth: part of the way
  EXPECT_GT(one.transform().forward().z, 0.05f);
  // If 0.05 s is half a turn's worth, 0.11 s is more than a whole one. The turn must stop at the
  // courier's direction and not swing past it.
  f.Frame(0.11f);
  EXPECT_NEAR(one.transform().forward().x, -1, 1e-4);
  EXPECT_NEAR(one.transform().forward().y, 0, 1e-6);
}

TEST_F(Receivers, PolicemanWalksOutToTheCourierStopsWithinTwoAndWalksHome) {
  PolicemanView& police = *f.s().policemen[0];
  EXPECT_EQ(police.Target(), police.homeTarget.Get());
  f.Frames(60);
  EXPECT_NEAR(police.transform().position().z, -10, 1e-4);  // at home: stands still

  f.s().controller->OnPlayerGetParcelFireEvent(&f.content.box);
  EXPECT_EQ(police.Target(), &f.s().courier->transform());
  f.Frames(300);
  const float d = glm::distance(police.transform().position(), f.s().courier->transform().position());
  // Together the bounds say that he came within reach and stopped at once: above 2 he would still
  // be walking, below 1.9 he would have walked on.
  EXPECT_LE(d, 2.0f);
  EXPECT_GT(d, 1.9f);
  // Still turning toward a courier who steps aside, without walking.
  f.s().courier->transform().SetPosition({1.5f, 0, police.transform().position().z});
  // The courier now stands 1.5 to the side at the same z, inside the stopping distance, so only
  // the facing may change.
  const hx::Vec3 before = police.transform().position();
  f.Frames(30);
  EXPECT_EQ(police.transform().position(), before);
  EXPECT_GT(police.transform().forward().x, 0.9f);

  f.s().controller->OnPlayerLostParcelFireEvent(&f.content.box);
  EXPECT_EQ(police.Target(), police.homeTarget.Get());
  f.Frames(400);
  // The same distance of 2 holds for the way home: he stops near the spot, not on it.
  EXPECT_LE(glm::distance(police.transform().position(), police.homeTarget->position()), 2.0f);
}

}  // namespace
}  // namespace hexpress::test
