// The throw: the arc's formula on its examples, and a flight's timing, spin, aim and its
// one announcement at the end.
#include <gtest/gtest.h>

#include "engine/core/Api.h"
#include "engine/core/Random.h"
#include "game/units/MathParabola.h"
#include "game/units/ParcelController.h"
#include "tests/game/units/UnitsFixture.h"

namespace hexpress::test {
namespace {

// Checks the arc formula on a table of points, then whole flights in a loaded scene. A flight test
// makes a parcel with Throw, steps frames by hand and reads what the scene's controller raised. A
// flight without a receiver ends in ON_PLAYER_GET_PARCEL, one with a receiver in
// ON_PARCEL_DELIVERED; the fixture lists both, so a test can also see that the other stayed
// silent. The frame lengths are chosen around a flight time of 0.7 s.
struct ArcCase {
  const char* name;
  hx::Vec3 start, end;
  float height, t;
  hx::Vec3 expected;
};

class Arc : public ::testing::TestWithParam<ArcCase> {};

TEST_P(Arc, Point) {
  const ArcCase& c = GetParam();
  // With height 4 the lift added to the straight line is 16 * t * (1 - t): 4 at t = 0.5, 3 at 0.25
  // and -12 at 1.5. RisingEnd is therefore 1 + 4 = 5.
  const hx::Vec3 p = MathParabola::Parabola(c.start, c.end, c.height, c.t);
  EXPECT_NEAR(p.x, c.expected.x, 1e-5);
  EXPECT_NEAR(p.y, c.expected.y, 1e-5);
  EXPECT_NEAR(p.z, c.expected.z, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Cases, Arc,
                         ::testing::Values(ArcCase{"Half", {0, 0, 0}, {10, 0, 0}, 4, 0.5f, {5, 4, 0}},
                                           ArcCase{"Quarter", {0, 0, 0}, {10, 0, 0}, 4, 0.25f, {2.5f, 3, 0}},
                                           ArcCase{"RisingEnd", {0, 0, 0}, {0, 2, 0}, 4, 0.5f, {0, 5, 0}},
                                           ArcCase{"Start", {1, 2, 3}, {7, 1, -3}, 4, 0, {1, 2, 3}},
                                           ArcCase{"End", {1, 2, 3}, {7, 1, -3}, 4, 1, {7, 1, -3}},
                                           // Past the end the line stops but the lift keeps its own t: below the end.
                                           ArcCase{"PastTheEnd", {0, 0, 0}, {10, 0, 10}, 4, 1.5f, {10, -12, 10}}),
                         [](const auto& tc) { return std::string(tc.param.name); });

// A scene with a courier and one receiver; flights are launched by hand.
class Flight : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneOptions o;
    o.receivers = {{"Receiver", {6, 0, 0}, &f.content.box}};
    o.courierAt = {0, 0, -6};
    f.options = o;
    f.Load();
    f.Frame();
    f.s().controller->ON_PLAYER_GET_PARCEL.Add([this](const ParcelConfig* p) { got.push_back(p); });
    f.s().controller->ON_PARCEL_DELIVERED.Add([this](ParcelModel* p, hx::Vec3 at) {
      // A null model is recorded as a null kind, so the comparison in the test fails instead of
      // the listener crashing.
      delivered.push_back(p ? p->Config() : nullptr);
      deliveredAt.push_back(at);
    });
  }
  // A box parcel standing at `from`, thrown at `to`.
  ParcelController* Throw(hx::Vec3 from, hx::Transform* to, UnitView* receiver) {
    hx::GameObject* parcel = hx::Instantiate(&f.content.boxSkin, from, hx::math::Identity());
    auto* flight = parcel->GetComponent<ParcelController>();
    // Instantiating alone leaves the parcel at rest. This call starts the flight, and a null or
    // set receiver decides which event ends it.
    flight->FireParcel(&f.content.box, to, receiver);
    return flight;
  }

  UnitsFixture f;
  std::vector<const ParcelConfig*> got, delivered;
  std::vector<hx::Vec3> deliveredAt;
};

struct TimingCase {
  const char* name;
  float dt;
  int announceFrame;  // 1-based frame after the throw's frame
};

// Flight already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class FlightTiming : public Flight, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(FlightTiming, AnnouncesOnceInTheFirstFrameAfterItsTime) {
  const TimingCase& c = GetParam();
  // Thrown between frames: the next frame is the flight's first.
  hx::Ref<ParcelController> flight = Throw({0, 1, 0}, &f.s().courier->transform(), nullptr);
  // The two extra frames would show a repeated announcement as a size of 2. At 0.25 s a frame the
  // flight has 0.5 s behind it after frame 2 and 0.75 s after frame 3, the first past 0.7.
  for (int frame = 1; frame <= c.announceFrame + 2; ++frame) {
    f.Frame(c.dt);
    EXPECT_EQ(got.size(), frame >= c.announceFrame ? 1u : 0u) << "frame " << frame;
  }
  EXPECT_FALSE(flight);
  EXPECT_EQ(got, (std::vector<const ParcelConfig*>{&f.content.box}));
  EXPECT_TRUE(delivered.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, FlightTiming,
                         ::testing::Values(TimingCase{"QuarterSeconds", 0.25f, 3}, TimingCase{"LongFrame", 0.8f, 1}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(Flight, ParcelAtRestNeverMovesSpinsOrAnnounces) {
  hx::GameObject* parcel = hx::Instantiate(&f.content.boxSkin, hx::Vec3(1, 2, 3), hx::math::Identity());
  // 120 default frames are 2 s, nearly three flight times.
  f.Frames(120);
  EXPECT_EQ(parcel->transform().position(), hx::Vec3(1, 2, 3));
  EXPECT_EQ(parcel->transform().rotation(), hx::math::Identity());
  EXPECT_TRUE(got.empty());
  EXPECT_TRUE(delivered.empty());
}

TEST_F(Flight, FollowsAMovingDestinationAndPeaksAboveTheLine) {
  hx::Transform& courier = f.s().courier->transform();
  ParcelController* flight = Throw({0, 0, 0}, &courier, nullptr);
  f.Frame(0.35f);  // half way: t = 0.5
  const hx::Vec3 mid = flight->transform().position();
  EXPECT_NEAR(mid.y, 4, 1e-4);  // both ends at y 0
  EXPECT_NEAR(mid.z, -3, 1e-4);
  courier.SetPosition({4, 0, -6});
  f.Frame(0.3f);  // t = 0.93: aimed at where the courier is now
  const hx::Vec3 late = flight->transform().position();
  // The line runs from the throw's start to the destination's present place, so x is 4 * 0.929 =
  // 3.71 and owes nothing to where the parcel was at half way.
  EXPECT_NEAR(late.x, 4 * (0.65f / 0.7f), 1e-3);
}

TEST_F(Flight, DeliveryHandsOverTheReceiversPositionNotTheParcels) {
  ReceiverView& receiver = *f.s().receivers[0];
  Throw({0, 1, 0}, &receiver.transform(), &receiver);
  f.Frames(3, 0.25f);
  // The receiver's body is thrown at, but the position handed over is the receiver's root.
  ASSERT_EQ(delivered, (std::vector<const ParcelConfig*>{&f.content.box}));
  EXPECT_EQ(deliveredAt[0], hx::Vec3(6, 0, 0));
  EXPECT_TRUE(got.empty());
}

TEST_F(Flight, SpinsAt750DegreesASecondOneWayPerFlight) {
  ParcelController* flight = Throw({0, 0, 0}, &f.s().courier->transform(), nullptr);
  // One frame is flown before the baseline is read. With the five below that makes 0.6 s, short of
  // the landing, so the raw pointer stays valid throughout.
  f.Frame(0.1f);
  std::vector<float> turns;
  hx::Quat before = flight->transform().rotation();
  for (int i = 0; i < 5; ++i) {
    f.Frame(0.1f);
    const hx::Quat now = flight->transform().rotation();
    // The turn made since the last frame alone. Carrying forward through it gives a signed yaw,
    // and 75 degrees is far enough below 180 that the sign can't wrap.
    const hx::Quat step = now * glm::inverse(before);
    const float angle =
        hx::math::SignedAngle(hx::math::Rotate(step, hx::math::kForward), hx::math::kForward, hx::math::kUp);
    turns.push_back(angle);
    before = now;
  }
  for (float a : turns) {
    EXPECT_NEAR(std::abs(a), 75, 0.05f);  // 750 * 0.1
    // The direction is drawn at random for a flight, so the steps are compared with the first one
    // and not with a fixed sign.
    EXPECT_EQ(a > 0, turns[0] > 0);
  }
}

TEST(FlightDirection, AboutHalfOfAllFlightsSpinEachWay) {
  // A fixed seed makes the count repeatable. The bounds lie 70 either side of 500, over four
  // standard deviations of a fair draw (about 15.8).
  hx::Random::Seed(99);
  int plus = 0;
  for (int i = 0; i < 1000; ++i) {
    const int d = ParcelController::GetDirection();
    ASSERT_TRUE(d == 1 || d == -1);
    plus += d == 1;
  }
  EXPECT_GT(plus, 430);
  EXPECT_LT(plus, 570);
}

TEST_F(Flight, DestinationThatVanishesMidFlightStillLands) {
  hx::GameObject* target = f.engine().scene().CreateObject("Vanishing");
  target->transform().SetPosition({3, 0, 3});
  Throw({0, 0, 0}, &target->transform(), nullptr);
  f.Frame(0.2f);
  f.Frame(0.2f);
  // 0.4 s into the flight. The frames that follow bring it to 1.2 s, so the landing falls after
  // the destination is gone.
  hx::Destroy(target);
  f.Frames(4, 0.2f);
  EXPECT_EQ(got, (std::vector<const ParcelConfig*>{&f.content.box}));
  EXPECT_TRUE(f.Flights().empty());
}

}  // namespace
}  // namespace hexpress::test
