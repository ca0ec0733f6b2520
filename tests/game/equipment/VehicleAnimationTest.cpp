// The rolling gear: each gear's pose at chosen clock values (one table per kind), the
// roller skates' time shift, the bike's per-frame wheel turn, the rest position taken on
// the first frame, the reset on stopping, and the body animation switching gear on while
// its unit walks and off when it stands.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "tests/game/equipment/SkinFixture.h"

namespace hexpress::test {
namespace {

constexpr hx::Vec3 kGearRest{0.15f, 0.02f, 0.04f};

// A gear at rest under the fixture's body, not driven by its body animation, set moving
// with its clock at `i`.
template <class T>
T* MovingAt(SkinFixture& f, float i) {
  T* gear = f.AddGear<T>(kGearRest, false);
  f.Frame(0);  // its first frame: the rest position is taken
  gear->SetPlayVehicleAnimation(true);
  FieldOf<float>(*gear, "_index") = i;
  f.Frame(0);
  return gear;
}

struct GearRow {
  const char* what;
  float i;  // the gear's clock
  hx::Vec3 offset;
  hx::Vec3 angles;
};

// s = sin 10i, c = cos 10i. Bike: (0.5c, |0.2s|, 0), angles (0, 30s, 30c).
const GearRow kBikeRows[] = {
    {"i = 0", 0, {0.5f, 0, 0}, {0, 0, 30}},
    {"10i = pi/2", hx::math::kPi / 20, {0, 0.2f, 0}, {0, 30, 0}},
    {"10i = 1", 0.1f, {0.270151f, 0.168294f, 0}, {0, 25.24413f, 16.20906f}},
    {"10i = 4: sin negative", 0.4f, {-0.326822f, 0.151360f, 0}, {0, -22.70407f, -19.60931f}},
};

TEST(BikeAnimation, PoseAtChosenClockValues) {
  for (const GearRow& r : kBikeRows) {
    SCOPED_TRACE(r.what);
    SkinFixture f;
    auto* bike = MovingAt<BikeAnimation>(f, r.i);
    EXPECT_TRUE(Near(bike->transform().localPosition(), kGearRest + r.offset));
    EXPECT_TRUE(SameAngles(bike->transform(), r.angles));
  }
}

// Roller skate, u = i + shift: (-0.5 cos 10u, |0.2 sin 10u|, 0), angles
// (0, 30 cos(speedRot u), -30 cos 10u).
const GearRow kSkateRows[] = {
    {"u = 0", 0, {-0.5f, 0, 0}, {0, 30, -30}},
    {"10u = pi/2", hx::math::kPi / 20, {0, 0.2f, 0}, {0, 0, 0}},
    {"10u = 1", 0.1f, {-0.270151f, 0.168294f, 0}, {0, 16.20906f, -16.20906f}},
    {"10u = 4", 0.4f, {0.326822f, 0.151360f, 0}, {0, -19.60931f, 19.60931f}},
};

TEST(RollerSkatesAnimation, PoseAtChosenClockValues) {
  for (const GearRow& r : kSkateRows) {
    SCOPED_TRACE(r.what);
    SkinFixture f;
    auto* skate = MovingAt<RollerSkatesAnimation>(f, r.i);
    EXPECT_TRUE(Near(skate->transform().localPosition(), kGearRest + r.offset));
    EXPECT_TRUE(SameAngles(skate->transform(), r.angles));
  }
}

TEST(RollerSkatesAnimation, TurnsAtItsOwnTurningSpeed) {
  SkinFixture f;
  auto* skate = f.AddGear<RollerSkatesAnimation>(kGearRest, false);
  skate->speedRot = 5;
  f.Frame(0);
  skate->SetPlayVehicleAnimation(true);
  FieldOf<float>(*skate, "_index") = 0.1f;
  f.Frame(0);
  // Turn 30 cos(5 * 0.1), roll -30 cos(10 * 0.1).
  EXPECT_TRUE(SameAngles(skate->transform(), {0, 26.32748f, -16.20906f}));
}

// The skate's turn against the Euler angles it stands for, bit for bit (normalised as a
// local rotation is), with the turning speed equal to the glide's (one cosine for both) or
// not, at clock values on both sides of zero.
TEST(RollerSkatesAnimation, TurnsHaveTheEulerAnglesBits) {
  struct Row {
    float speedRot;
    float i;
  };
  const Row rows[] = {{10, 0}, {10, 0.1f}, {10, 0.4f}, {10, 7.77f}, {5, 0.1f}, {5, 2.3f}, {0, 1.1f}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "speedRot " << r.speedRot << ", i " << r.i);
    SkinFixture f;
    auto* skate = f.AddGear<RollerSkatesAnimation>(kGearRest, false);
    skate->speedRot = r.speedRot;
    f.Frame(0);
    skate->SetPlayVehicleAnimation(true);
    FieldOf<float>(*skate, "_index") = r.i;
    f.Frame(0);
    const hx::Quat expected = glm::normalize(hx::math::FromEuler(
        {0, skate->amplRotY * std::cos(r.speedRot * r.i), -skate->amplRotZ * std::cos(skate->speed * r.i)}));
    const hx::Quat actual = skate->transform().localRotation();
    EXPECT_EQ(std::memcmp(&actual, &expected, sizeof actual), 0);
  }
}

TEST(RollerSkatesAnimation, AShiftedSkateRunsATenthOfASecondAhead) {
  SkinFixture f;
  auto* plain = f.AddGear<RollerSkatesAnimation>(kGearRest);
  auto* shifted = f.AddGear<RollerSkatesAnimation>(kGearRest);
  FieldOf<bool>(*shifted, "_timeShift") = true;
  // The plain skate carries the default amount too, and must not use it.
  ASSERT_FLOAT_EQ(plain->GetTimeShiftAmount(), 0.1f);
  f.anim->SetIsWalking(true);
  for (int k = 0; k < 20; ++k) f.Frame(1.0f / 60);
  EXPECT_EQ(plain->GetTimeShiftAmount(), 0);
  EXPECT_FLOAT_EQ(shifted->GetTimeShiftAmount(), 0.1f);
  ASSERT_FLOAT_EQ(plain->GetIndex(), shifted->GetIndex());
  const float i = plain->GetIndex();
  const float u = i + 0.1f;  // 1 radian ahead at speed 10
  EXPECT_TRUE(Near(plain->transform().localPosition(),
                   kGearRest + hx::Vec3(-0.5f * std::cos(10 * i), std::abs(0.2f * std::sin(10 * i)), 0)));
  EXPECT_TRUE(Near(shifted->transform().localPosition(),
                   kGearRest + hx::Vec3(-0.5f * std::cos(10 * u), std::abs(0.2f * std::sin(10 * u)), 0)));
  // The plain skate reaches the shifted one's pose a tenth of a second later (both run on
  // the body animation's clock).
  const hx::Vec3 ahead = shifted->transform().localPosition();
  f.At(f.anim->index + 0.1f);
  ASSERT_NEAR(plain->GetIndex(), u, 1e-5f);
  EXPECT_TRUE(Near(plain->transform().localPosition(), ahead));
}

// Skateboard: (0.5 cos 10i, 0, 0), angles (0, -15 sin 10i, 0).
const GearRow kBoardRows[] = {
    {"i = 0", 0, {0.5f, 0, 0}, {0, 0, 0}},
    {"10i = pi/2", hx::math::kPi / 20, {0, 0, 0}, {0, -15, 0}},
    {"10i = 1", 0.1f, {0.270151f, 0, 0}, {0, -12.62206f, 0}},
    {"10i = 4", 0.4f, {-0.326822f, 0, 0}, {0, 11.35204f, 0}},
};

TEST(SkateboardAnimation, PoseAtChosenClockValues) {
  for (const GearRow& r : kBoardRows) {
    SCOPED_TRACE(r.what);
    SkinFixture f;
    auto* board = MovingAt<SkateboardAnimation>(f, r.i);
    EXPECT_TRUE(Near(board->transform().localPosition(), kGearRest + r.offset));
    EXPECT_TRUE(SameAngles(board->transform(), r.angles));
  }
}

TEST(BikeAnimation, WheelsTurnByTheirAnglePerFrameWhateverTheFrameTime) {
  SkinFixture f;
  auto* bike = f.AddGear<BikeAnimation>(kGearRest, false);
  hx::Scene& scene = f.engine.scene();
  hx::Transform* front = &scene.CreateObject("Front", &bike->transform())->transform();
  hx::Transform* back = &scene.CreateObject("Back", &bike->transform())->transform();
  back->SetLocalEulerAngles({0, 90, 0});  // its own x axis is not the bike's
  const hx::Quat backStart = back->localRotation();
  bike->wheels = {front, back};
  f.Frame(0.3f);
  EXPECT_TRUE(SameAngles(*front, {0, 0, 0})) << "a standing bike's wheels stay still";
  bike->SetPlayVehicleAnimation(true);
  for (float dt : {0.01f, 0.2f, 0.05f}) f.Frame(dt);
  EXPECT_TRUE(SameAngles(*front, {15, 0, 0}));
  const float off = hx::math::Angle(back->localRotation(), backStart * hx::math::AngleAxis(15, {1, 0, 0}));
  EXPECT_LT(off, 0.01f) << "each wheel turns about its own x axis";
}

TEST(BikeAnimation, ADestroyedWheelIsSkipped) {
  SkinFixture f;
  auto* bike = f.AddGear<BikeAnimation>(kGearRest, false);
  hx::GameObject* gone = f.engine.scene().CreateObject("Gone", &bike->transform());
  hx::Transform* kept = &f.engine.scene().CreateObject("Kept", &bike->transform())->transform();
  bike->wheels = {&gone->transform(), kept};
  f.engine.scene().Destroy(gone);
  f.Frame(0);
  bike->SetPlayVehicleAnimation(true);
  f.Frame(0);
  EXPECT_TRUE(SameAngles(*kept, {5, 0, 0}));
}

TEST(VehicleAnimation, TheClockRunsWhileStandingAndTheRestIsTakenOnTheFirstFrame) {
  SkinFixture f;
  auto* board = f.AddGear<SkateboardAnimation>(kGearRest);
  FieldOf<hx::Vec3>(*board, "_startPos") = {9, 9, 9};  // scene data the first frame replaces
  f.Frame(0.25f);
  f.Frame(0.5f);
  EXPECT_FLOAT_EQ(board->GetIndex(), 0.75f);
  EXPECT_TRUE(Near(board->GetStartPos(), kGearRest));
  EXPECT_TRUE(Near(board->transform().localPosition(), kGearRest)) << "a standing gear does not move";
}

TEST(VehicleAnimation, StoppingPutsTheGearBackToRest) {
  SkinFixture f;
  auto* bike = MovingAt<BikeAnimation>(f, 0.1f);
  ASSERT_FALSE(Near(bike->transform().localPosition(), kGearRest));
  bike->SetPlayVehicleAnimation(false);
  EXPECT_TRUE(Near(bike->transform().localPosition(), kGearRest, 0));
  EXPECT_TRUE(SameAngles(bike->transform(), {0, 0, 0}));
  // A write that changes nothing does nothing.
  bike->transform().SetLocalPosition({1, 2, 3});
  bike->SetPlayVehicleAnimation(false);
  EXPECT_TRUE(Near(bike->transform().localPosition(), {1, 2, 3}, 0));
}

TEST(VehicleAnimation, RollsWhileItsUnitWalksAndRestsWhenItStands) {
  SkinFixture f;
  auto* bike = f.AddGear<BikeAnimation>(kGearRest);
  auto* board = f.AddGear<SkateboardAnimation>(kGearRest);
  f.Frame(1.0f / 60);
  EXPECT_FALSE(bike->PlayVehicleAnimation());
  f.anim->SetIsWalking(true);
  EXPECT_FALSE(bike->PlayVehicleAnimation()) << "the gear starts with the next walking frame";
  f.Frame(1.0f / 60);
  EXPECT_TRUE(bike->PlayVehicleAnimation());
  EXPECT_TRUE(board->PlayVehicleAnimation());
  for (int k = 0; k < 5; ++k) f.Frame(1.0f / 60);
  ASSERT_FALSE(Near(bike->transform().localPosition(), kGearRest));
  f.anim->SetIsWalking(false);
  f.Frame(1.0f / 60);
  EXPECT_FALSE(bike->PlayVehicleAnimation());
  EXPECT_FALSE(board->PlayVehicleAnimation());
  EXPECT_TRUE(Near(bike->transform().localPosition(), kGearRest, 0));
  EXPECT_TRUE(SameAngles(bike->transform(), {0, 0, 0}));
  EXPECT_TRUE(Near(board->transform().localPosition(), kGearRest, 0));
}

TEST(VehicleAnimation, ADestroyedGearInTheListIsSkipped) {
  SkinFixture f;
  auto* bike = f.AddGear<BikeAnimation>(kGearRest);
  auto* board = f.AddGear<SkateboardAnimation>(kGearRest);
  f.engine.scene().Destroy(&bike->gameObject());
  f.anim->SetIsWalking(true);
  f.Frame(1.0f / 60);
  f.Frame(1.0f / 60);
  EXPECT_TRUE(board->PlayVehicleAnimation());
  f.anim->SetIsWalking(false);
  f.Frame(1.0f / 60);
  EXPECT_FALSE(board->PlayVehicleAnimation());
}

}  // namespace
}  // namespace hexpress::test
