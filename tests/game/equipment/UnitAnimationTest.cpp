// The body animation on a code-built skin: its defaults and declared fields, the walking,
// standing, shop and wave motions at chosen clock values (one table each), the order in
// which the wave wins, the hands around a parcel, the resets when a unit stops or stops
// waving, and skins that lack nodes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "tests/game/equipment/SkinFixture.h"

namespace hexpress::test {
namespace {

constexpr float kPi = hx::math::kPi;

// The motion tables below are worked out from these defaults: speed 10, sway 0.1, hop 0.5, roll 8,
// arm swing 90, and a pulse of 0.2 at speeds 5 and 7. A changed default means new numbers there
// too.
TEST(UnitAnimationData, ConstructionDefaults) {
  hx::Engine engine;
  hx::LogCapture log;  // a bare object has no node table to animate
  UnitAnimation& a = *engine.scene().CreateObject("Bare")->AddComponent<UnitAnimation>();
  EXPECT_FALSE(a.animateHands);
  EXPECT_FALSE(a.IsWalking());
  EXPECT_FALSE(a.IsWaving());
  EXPECT_FALSE(a.HasParcel());
  EXPECT_FALSE(a.IsInShop());
  EXPECT_FALSE(a.IsAttacking());
  EXPECT_EQ(a.scaleSpeed, 5);
  EXPECT_EQ(a.scaleSpeedParcel, 7);
  EXPECT_FLOAT_EQ(a.amplPosX, 0.1f);
  EXPECT_FLOAT_EQ(a.amplPosY, 0.5f);
  EXPECT_EQ(a.index, 0);
  EXPECT_TRUE(a.vehicleNodes.empty());
  EXPECT_FLOAT_EQ(FieldOf<float>(a, "_amplScale"), 0.2f);
  EXPECT_EQ(FieldOf<float>(a, "_speed"), 10);
  EXPECT_EQ(FieldOf<float>(a, "_amplRotZ"), 8);
  EXPECT_EQ(FieldOf<float>(a, "_amplRotXHand"), 90);
  // Set on enable.
  EXPECT_FLOAT_EQ(a.GetDividerGlobal(), 0.5f);
  // The two dividers are the factors a standing unit reports through GetKoefGlobal and
  // GetKoefSpeedGlobal; a walking one reports 1 for both.
  EXPECT_FLOAT_EQ(a.GetDividerSpeedGlobal(), 0.75f);
  // Nothing sets attacking but the property itself, and no motion reads it.
  a.SetIsAttacking(true);
  EXPECT_TRUE(a.IsAttacking());
}

// The fixture never assigns unitSkinSettings, so the animation has to find the table on its own
// object.
TEST(UnitAnimationData, TakesTheNodeTableOfItsOwnSkin) {
  SkinFixture f;
  EXPECT_EQ(f.anim->unitSkinSettings.Get(), f.root->GetComponent<UnitSkinSettings>());
}

// The whole list is compared in declaration order, so adding, renaming or reordering a declared
// field fails here. Members such as index and scaleSpeed are public but not declared as fields.
TEST(UnitAnimationData, SceneDataFieldsAreTheTemplatesOnes) {
  std::vector<std::string> names;
  for (const hx::FieldInfo& field : UnitAnimation::StaticType().fields) names.push_back(field.name);
  const std::vector<std::string> expected = {"animateHands", "_isWalking", "_amplScale",    "amplPosX",    "amplPosY",
                                             "_speed",       "_amplRotZ",  "_amplRotXHand", "vehicleNodes"};
  EXPECT_EQ(names, expected);
}

TEST(UnitAnimationData, RestPosesAreTakenOnEnable) {
  SkinFixture f;
  EXPECT_TRUE(Near(f.anim->GetStartBodyPosition(), kBodyRest));
  // The angles may have been through a quaternion and back, hence the looser tolerance. Comparing
  // them as plain numbers works because this rest pose turns about one axis only and lies within
  // [0, 360).
  EXPECT_TRUE(Near(f.anim->GetStartBodyRotation(), kBodyRestAngles, 1e-3f));
  EXPECT_TRUE(Near(f.anim->GetStartParcelPosition(), kParcelRest));
}

// One clock value and the full pose expected there. The body and parcel entries are local
// positions with the rest pose already added, while the roll is only what the walk adds.
struct WalkRow {
  const char* what;
  float index;
  hx::Vec3 body;
  float roll;      // about z, added to the body's rest angles
  float rightArm;  // about x; the left arm is its opposite
  hx::Vec3 parcel;
  float parcelRoll;
};

// t = 10 * index: body = rest + (0.1 cos t, |0.5 sin t|, 0), roll 8 cos t; arms -/+ 90 cos t;
// parcel = rest + (0.05 cos t, 0.5 |0.5 cos t|, 0), rolled -8 cos t.
const WalkRow kWalkRows[] = {
    {"t = 0: swayed right, on the ground, rolled right", 0, {0.15f, 0.1f, -0.02f}, 8, -90, {0.05f, 1.2f, 0.5f}, -8},
    {"t = pi/2: top of the hop", kPi / 20, {0.05f, 0.6f, -0.02f}, 0, 0, {0, 0.95f, 0.5f}, 0},
    {"t = pi: swayed left, down again", kPi / 10, {-0.05f, 0.1f, -0.02f}, -8, 90, {-0.05f, 1.2f, 0.5f}, 8},
    {"t = 1", 0.1f, {0.10403f, 0.520735f, -0.02f}, 4.32242f, -48.62721f, {0.027015f, 1.085076f, 0.5f}, -4.32242f},
    {"t = 2.7: sin positive, cos negative",
     0.27f,
     {-0.040407f, 0.31369f, -0.02f},
     -7.23258f,
     81.36649f,
     {-0.045204f, 1.176018f, 0.5f},
     7.23258f},
};

TEST(UnitAnimationWalk, MotionAtChosenClockValues) {
  for (const WalkRow& r : kWalkRows) {
    SCOPED_TRACE(r.what);
    SkinFixture f;
    // Walking is switched on first, because At poses the skin in the state it finds, with a frame
    // of zero length that leaves the clock where it was set.
    f.anim->SetIsWalking(true);
    f.At(r.index);
    EXPECT_TRUE(Near(f.bodyAnimation->localPosition(), r.body));
    EXPECT_TRUE(SameAngles(*f.bodyAnimation, kBodyRestAngles + hx::Vec3(0, 0, r.roll)));
    // The standing pulse must not run during the walk: at index 0 it would make the body 1.2 times
    // its size.
    EXPECT_TRUE(Near(f.bodyAnimation->localScale(), hx::Vec3(1)));
    EXPECT_TRUE(SameAngles(*f.rightHand, {r.rightArm, 0, 0}));
    EXPECT_TRUE(SameAngles(*f.leftHand, {-r.rightArm, 0, 0}));
    EXPECT_TRUE(Near(f.parcel->localPosition(), r.parcel));
    EXPECT_TRUE(SameAngles(*f.parcel, {0, 0, r.parcelRoll}));
    EXPECT_EQ(f.anim->GetKoefGlobal(), 1);
    EXPECT_EQ(f.anim->GetKoefSpeedGlobal(), 1);
  }
}

// 400 frames of 1/240 s take the angle to about 16.7, which is five full hops. A frame advances it
// by about 0.042, so the nearest frame misses a peak by at most 0.021, a loss of about 0.0001 in
// height and well inside the tolerance of 1e-3.
TEST(UnitAnimationWalk, NeverBelowRestHeightAndPeaksHalfAUnitUp) {
  SkinFixture f;
  f.anim->SetIsWalking(true);
  float highest = -1;
  for (int i = 0; i < 400; ++i) {
    f.Frame(1.0f / 240);
    const float up = f.bodyAnimation->localPosition().y - kBodyRest.y;
    ASSERT_GE(up, -1e-6f) << "frame " << i;
    highest = std::max(highest, up);
  }
  EXPECT_NEAR(highest, 0.5f, 1e-3f);
}

// The unit never walks here, so this also shows that the clock runs while it stands.
TEST(UnitAnimationWalk, TheClockIsSecondsOfFrames) {
  SkinFixture f;
  f.Frame(0.25f);
  f.Frame(0.5f);
  EXPECT_FLOAT_EQ(f.anim->index, 0.75f);
}

TEST(UnitAnimationWalk, HandsStillWithoutAnimateHands) {
  SkinFixture f({.animateHands = false});
  f.anim->SetIsWalking(true);
  // At index 0 the swing is at its widest, so a hand that did move would stand at 90 degrees.
  f.At(0);
  EXPECT_TRUE(SameAngles(*f.rightHand, {0, 0, 0}));
  EXPECT_TRUE(SameAngles(*f.leftHand, {0, 0, 0}));
}

// Sizes expected of a standing unit, each the same on all three axes. Body and parcel pulse at
// different speeds, 5 and 7, and start at opposite ends: at index 0 the body is at its largest and
// the parcel at its plain size.
struct StandRow {
  float index;
  float body;    // 1 + |0.2 cos 5i|
  float parcel;  // 1 + |0.2 sin 7i|
};

const StandRow kStandRows[] = {
    {0, 1.2f, 1.0f},
    {kPi / 10, 1.0f, 1.161803f},
    {0.2f, 1.10806f, 1.19709f},
    {0.5f, 1.160229f, 1.070157f},
};

// For index pi/10 the body's angle is pi/2, whose cosine is 0, so its size is 1. The parcel's
// angle is 0.7 pi with sine 0.809017, so its size is 1 + 0.2 * 0.809017 = 1.161803.
TEST(UnitAnimationStand, PulseAtChosenClockValues) {
  for (const StandRow& r : kStandRows) {
    SCOPED_TRACE("index " + std::to_string(r.index));
    SkinFixture f;
    f.At(r.index);
    EXPECT_TRUE(Near(f.bodyAnimation->localScale(), hx::Vec3(r.body)));
    EXPECT_TRUE(Near(f.parcel->localScale(), hx::Vec3(r.parcel)));
    // Standing moves nothing but the sizes.
    EXPECT_TRUE(Near(f.bodyAnimation->localPosition(), kBodyRest));
    EXPECT_TRUE(SameAngles(*f.bodyAnimation, kBodyRestAngles));
    EXPECT_FLOAT_EQ(f.anim->GetKoefGlobal(), 0.5f);
    EXPECT_FLOAT_EQ(f.anim->GetKoefSpeedGlobal(), 0.75f);
  }
}

// The second frame has zero length, so the clock still stands where the pulse gave 1.2; the size
// can only have come back through the walk.
TEST(UnitAnimationStand, TheFirstWalkingFrameBringsTheBodySizeBack) {
  SkinFixture f;
  f.At(0);
  ASSERT_TRUE(Near(f.bodyAnimation->localScale(), hx::Vec3(1.2f)));
  f.anim->SetIsWalking(true);
  f.Frame(0);
  EXPECT_TRUE(Near(f.bodyAnimation->localScale(), hx::Vec3(1)));
}

// The shop turn follows the clock directly, without the walk's speed, so one full swing from 60 to
// -60 and back takes 2 pi seconds.
struct ShopRow {
  float index;
  float turn;  // 60 cos(index)
};

const ShopRow kShopRows[] = {{0, 60}, {kPi / 2, 0}, {kPi, -60}, {1, 32.41814f}};

// Two rows would expose a pulse: at index 0 the body would have size 1.2, and at pi/2 the parcel
// would, since the sine of 7 pi/2 is -1.
TEST(UnitAnimationShop, TurnsAtChosenClockValuesAndNeverPulses) {
  for (const ShopRow& r : kShopRows) {
    SCOPED_TRACE("index " + std::to_string(r.index));
    SkinFixture f;
    f.anim->SetIsInShop(true);
    f.At(r.index);
    EXPECT_TRUE(SameAngles(*f.body, {0, r.turn, 0}));
    EXPECT_TRUE(Near(f.bodyAnimation->localScale(), hx::Vec3(1)));
    EXPECT_TRUE(Near(f.parcel->localScale(), hx::Vec3(1)));
  }
}

TEST(UnitAnimationShop, AddsToTheWalk) {
  SkinFixture f;
  f.anim->SetIsInShop(true);
  f.anim->SetIsWalking(true);
  f.At(kPi / 20);
  EXPECT_TRUE(SameAngles(*f.body, {0, 60 * std::cos(kPi / 20), 0}));
  EXPECT_TRUE(Near(f.bodyAnimation->localPosition(), {0.05f, 0.6f, -0.02f}));
}

// Each hand swings between 90 and 180 degrees about z, the two mirrored.
struct WaveRow {
  float index;
  float right;  // about z: 45 cos(12 index) + 135; the left hand is its opposite
};

// The last row: 12 * 0.1 = 1.2 radians, whose cosine is 0.362358, and 45 * 0.362358 + 135 =
// 151.3061.
const WaveRow kWaveRows[] = {{0, 180}, {kPi / 24, 135}, {kPi / 12, 90}, {0.1f, 151.3061f}};

TEST(UnitAnimationWave, HandsAtChosenClockValues) {
  for (const WaveRow& r : kWaveRows) {
    SCOPED_TRACE("index " + std::to_string(r.index));
    SkinFixture f({.animateHands = false});  // the wave does not need animateHands
    f.anim->SetIsWaving(true);
    f.At(r.index);
    EXPECT_TRUE(SameAngles(*f.rightHand, {0, 0, r.right}));
    EXPECT_TRUE(SameAngles(*f.leftHand, {0, 0, -r.right}));
  }
}

// Both motions set the hands' whole rotation, so the later one replaces the earlier. If the swing
// were written last, the right hand would be at -48.6 degrees about x with no turn about z.
TEST(UnitAnimationWave, IsWrittenLastSoItWinsOverTheArmSwing) {
  SkinFixture f;
  f.anim->SetIsWalking(true);
  f.anim->SetIsWaving(true);
  f.At(0.1f);
  EXPECT_TRUE(SameAngles(*f.rightHand, {0, 0, 151.3061f}));
  EXPECT_TRUE(SameAngles(*f.leftHand, {0, 0, -151.3061f}));
  // The body still walks.
  EXPECT_TRUE(Near(f.bodyAnimation->localPosition(), {0.10403f, 0.520735f, -0.02f}));
}

// OnUnitGetParcel and SetHasParcel are called as a pair, and the arms must already be up before a
// frame runs. Held arms both point to -90 degrees about x, unlike the swing, which mirrors them.
// Losing the parcel takes them to zero at once, and the next walking frame swings them again.
TEST(UnitAnimationHands, ParcelHoldsTheArmsForwardAndStopsTheSwing) {
  SkinFixture f;
  f.anim->SetIsWalking(true);
  f.anim->OnUnitGetParcel();
  f.anim->SetHasParcel(true);
  EXPECT_TRUE(SameAngles(*f.rightHand, {-90, 0, 0}));
  f.At(0.1f);
  EXPECT_TRUE(SameAngles(*f.rightHand, {-90, 0, 0})) << "the swing must stop while a parcel is held";
  EXPECT_TRUE(SameAngles(*f.leftHand, {-90, 0, 0}));
  f.anim->OnUnitLostParcel();
  f.anim->SetHasParcel(false);
  EXPECT_TRUE(SameAngles(*f.rightHand, {0, 0, 0}));
  f.At(0.1f);
  EXPECT_TRUE(SameAngles(*f.rightHand, {-48.62721f, 0, 0})) << "the swing resumes";
}

TEST(UnitAnimationHands, WithoutAnimateHandsAParcelLeavesThemAlone) {
  SkinFixture f({.animateHands = false});
  // A turn that neither the parcel pose (-90 about x) nor a reset to zero would give, so either
  // kind of write would show.
  f.rightHand->SetLocalEulerAngles({0, 0, 30});
  f.anim->OnUnitGetParcel();
  EXPECT_TRUE(SameAngles(*f.rightHand, {0, 0, 30}));
  f.anim->OnUnitLostParcel();
  EXPECT_TRUE(SameAngles(*f.rightHand, {0, 0, 30}));
}

TEST(UnitAnimationResets, StoppingPutsBodyAndParcelBackInTheSameCall) {
  SkinFixture f;
  f.anim->SetIsWalking(true);
  f.At(0.27f);
  // Makes sure the walk has really displaced the body; otherwise the checks after the stop would
  // pass on a skin that never moved.
  ASSERT_FALSE(Near(f.bodyAnimation->localPosition(), kBodyRest));
  // No frame runs between this call and the checks, so the setter itself has to put the rest pose
  // back.
  f.anim->SetIsWalking(false);
  EXPECT_TRUE(Near(f.bodyAnimation->localPosition(), kBodyRest, 1e-6f));
  EXPECT_TRUE(SameAngles(*f.bodyAnimation, kBodyRestAngles));
  EXPECT_TRUE(Near(f.parcel->localPosition(), kParcelRest, 1e-6f));
  EXPECT_TRUE(SameAngles(*f.parcel, {0, 0, 0}));
  // The swinging arms come down with the walk instead of staying where the stride left them.
  EXPECT_TRUE(SameAngles(*f.rightHand, {0, 0, 0}));
  EXPECT_TRUE(SameAngles(*f.leftHand, {0, 0, 0}));
}

// Stopping lowers the arms only when the hands are free. Lowering them here would leave the unit
// carrying a parcel with its arms down, as the swing that moves them is off too.
TEST(UnitAnimationResets, StoppingWithAParcelKeepsTheArmsHoldingIt) {
  SkinFixture f;
  f.anim->OnUnitGetParcel();
  f.anim->SetHasParcel(true);
  f.anim->SetIsWalking(true);
  f.At(0.27f);
  f.anim->SetIsWalking(false);
  EXPECT_TRUE(SameAngles(*f.rightHand, {-90, 0, 0}));
}

// The setter acts only when the value changes, so callers may repeat the same value every frame.
TEST(UnitAnimationResets, WalkingTwiceNeitherResetsNorRestartsTheClock) {
  SkinFixture f;
  f.anim->SetIsWalking(true);
  f.At(0.27f);
  const hx::Vec3 pose = f.bodyAnimation->localPosition();
  f.anim->SetIsWalking(true);
  // The tolerance of 0 asks for the very same position, which a reset to rest could not give at
  // this point of the stride.
  EXPECT_TRUE(Near(f.bodyAnimation->localPosition(), pose, 0));
  EXPECT_FLOAT_EQ(f.anim->index, 0.27f);
  // Standing twice is as quiet: the second write does not put the body back again.
  f.anim->SetIsWalking(false);
  // A position no motion produces marks the body. A second reset would replace it with the rest
  // pose.
  f.bodyAnimation->SetLocalPosition({9, 9, 9});
  f.anim->SetIsWalking(false);
  EXPECT_TRUE(Near(f.bodyAnimation->localPosition(), {9, 9, 9}, 0));
}

// At index 0.1 the hands are about 151 degrees away from rest, and no frame runs after the wave is
// switched off, so the zero must come from the setter.
TEST(UnitAnimationResets, WavingOffSetsBothHandsToZeroAtOnce) {
  SkinFixture f;
  f.anim->SetIsWaving(true);
  f.At(0.1f);
  f.anim->SetIsWaving(false);
  EXPECT_TRUE(SameAngles(*f.rightHand, {0, 0, 0}));
  EXPECT_TRUE(SameAngles(*f.leftHand, {0, 0, 0}));
  // And a write that changes nothing does nothing.
  f.rightHand->SetLocalEulerAngles({10, 0, 0});
  f.anim->SetIsWaving(false);
  EXPECT_TRUE(SameAngles(*f.rightHand, {10, 0, 0}));
}

// At this clock value the body is half a unit above its rest. Since enabling takes the current
// pose as the rest pose, a body left there would start from y = 0.6 and climb further each time a
// skin is switched off and on in mid-stride.
TEST(UnitAnimationResets, DisablingMidStrideLeavesTheRestPoseForTheNextEnable) {
  SkinFixture f;
  f.anim->SetIsWalking(true);
  f.At(kPi / 20);
  f.root->SetActive(false);
  f.root->SetActive(true);
  EXPECT_TRUE(Near(f.anim->GetStartBodyPosition(), kBodyRest));
  EXPECT_TRUE(Near(f.anim->GetStartParcelPosition(), kParcelRest));
}

// Every motion and both parcel calls run against hands and a parcel node that are null, so each
// has to check its node before it writes. In the end the body must still have made its full hop
// and come back.
TEST(UnitAnimationMissingNodes, WithoutHandsOrParcelNodeTheBodyStillMoves) {
  SkinFixture f({.hands = false, .parcelNode = false});
  f.anim->SetIsWalking(true);
  f.anim->SetIsWaving(true);
  f.anim->SetIsInShop(true);
  f.anim->OnUnitGetParcel();
  f.At(kPi / 20);
  EXPECT_TRUE(Near(f.bodyAnimation->localPosition(), {0.05f, 0.6f, -0.02f}));
  f.anim->SetIsWalking(false);
  f.anim->SetIsWaving(false);
  f.anim->OnUnitLostParcel();
  f.At(0);
  EXPECT_TRUE(Near(f.bodyAnimation->localPosition(), kBodyRest));
}

TEST(UnitAnimationMissingNodes, WithoutSkinSettingsItSaysSoAndMovesNothing) {
  // The capture must exist before the fixture, because the error is written while the skin is
  // being built.
  hx::LogCapture log;
  SkinFixture f({.settings = false});
  // The whole list is compared, so the error has to appear exactly once and with this wording.
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"UnitAnimation. Skin has no UnitSkinSettings."});
  f.anim->SetIsWalking(true);
  f.anim->SetIsWaving(true);
  f.At(kPi / 20);
  f.anim->SetIsWalking(false);
  EXPECT_TRUE(Near(f.bodyAnimation->localPosition(), kBodyRest));
}

// A skin out of the main camera's view writes no pose while it rests there, and the frame it
// comes into view it stands exactly as a skin seen all along would; only skins that may rest
// (an enemy's) do so.
struct ViewRow {
  // Text for failure messages, since the generated test names tell the rows apart only by number.
  const char* what;
  bool restOffScreen;
  bool movesOutOfView;
};
const ViewRow kViewRows[] = {
    {"a resting skin keeps its rest pose out of view", true, false},
    {"any other skin walks out of view too", false, true},
};
class UnitAnimationView : public ::testing::TestWithParam<ViewRow> {};

// Walks a skin behind the camera for a few frames, brings it into view for one frame, then poses
// the same clock value again and compares. Equality shows that a pose depends on the clock alone,
// so frames skipped out of view leave no trace.
TEST_P(UnitAnimationView, OutOfViewAndBack) {
  const ViewRow& row = GetParam();
  SkinFixture f;
  // Gear added this way is listed in vehicleNodes, so the body animation drives it and it has to
  // rest and return together with the body.
  auto* skate = f.AddGear<RollerSkatesAnimation>({0.15f, 0, 0.04f});
  hx::GameObject* eye = f.engine.scene().CreateObject("Eye");
  eye->AddComponent<hx::Camera>()->isMain = true;
  eye->transform().SetPosition({0, 1, -10});  // looking along +z at the origin
  f.anim->restOffScreen = row.restOffScreen;
  f.anim->SetIsWalking(true);
  f.root->transform().SetPosition({0, 0, -40});  // behind the camera
  for (int i = 0; i < 5; ++i) f.Frame(0.03f);
  // Five frames of 0.03 s bring the clock to about 0.15. It has to keep running while no pose is
  // written, or the skin would come back out of step.
  EXPECT_GT(f.anim->index, 0.1f) << "the clock runs out of view";
  const bool moved = !Near(f.bodyAnimation->localPosition(), kBodyRest, 1e-6f) &&
                     !Near(skate->transform().localPosition(), skate->GetStartPos(), 1e-6f);
  EXPECT_EQ(moved, row.movesOutOfView) << row.what;

  f.root->transform().SetPosition({0, 0, 0});
  // A single frame has to be enough: the skin must be seen in view and posed within it, without
  // showing its rest pose first.
  f.Frame(0.03f);
  const hx::Vec3 body = f.bodyAnimation->localPosition(), skatePos = skate->transform().localPosition();
  const hx::Quat bodyTurn = f.bodyAnimation->localRotation(), arm = f.rightHand->localRotation(),
                 skateTurn = skate->transform().localRotation();
  EXPECT_FALSE(Near(body, kBodyRest, 1e-6f)) << "walking in view";
  // Writes the clock's own value back and runs a zero-length frame, so the comparisons below can
  // be exact, without a tolerance.
  f.At(f.anim->index);  // the same clock posed afresh
  EXPECT_EQ(body, f.bodyAnimation->localPosition()) << row.what;
  EXPECT_EQ(bodyTurn, f.bodyAnimation->localRotation()) << row.what;
  EXPECT_EQ(arm, f.rightHand->localRotation()) << row.what;
  EXPECT_EQ(skatePos, skate->transform().localPosition()) << row.what;
  EXPECT_EQ(skateTurn, skate->transform().localRotation()) << row.what;
}

INSTANTIATE_TEST_SUITE_P(Skins, UnitAnimationView, ::testing::ValuesIn(kViewRows));

}  // namespace
}  // namespace hexpress::test
