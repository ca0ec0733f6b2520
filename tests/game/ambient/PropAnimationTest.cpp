// The props' animations, each on a bare object in a code-built scene, at chosen times:
// tables of expected angles, scales and positions against the closed formulas, the ranges
// a pulse and a tree keep to, the figure-eight's shared clock, the random restarts, and
// empty pick lists.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/ambient/BuoyAnimation.h"
#include "game/ambient/FishAnimation.h"
#include "game/ambient/InfinityTrajectory.h"
#include "game/ambient/PulsAnimation.h"
#include "game/ambient/RandomAnimation.h"
#include "game/ambient/RotateAnimation.h"
#include "game/ambient/TreeAnimation.h"

namespace hexpress {
namespace {

// Degrees between two rotations.
float AngleBetween(hx::Quat a, hx::Quat b) { return hx::math::Angle(a, b); }

// Each test gets a fresh fixture, and with it a new engine, so no object, clock or log state
// carries over from one test to the next. Run drives equal steps; several calls in one test add
// up, because nothing resets the engine in between.
class Props : public ::testing::Test {
 protected:
  hx::GameObject* Object(const char* name) { return engine.scene().CreateObject(name); }
  void Run(int frames, float dt) {
    for (int i = 0; i < frames; ++i) engine.Frame(dt);
  }
  hx::Engine engine;
};

TEST_F(Props, TreeSwaysAtHalfItsAmplitudeInX) {
  TreeAnimation* tree = Object("Tree")->AddComponent<TreeAnimation>();
  // A list of one entry makes the random pick certain, so the angles below can be computed in
  // advance. With several entries the test could check membership alone, as the next test does.
  tree->amplitudes = {10};
  tree->rotSpeeds = {2};
  constexpr float dt = 0.05f;
  for (int frame = 1; frame <= 40; ++frame) {
    engine.Frame(dt);
    const float t = frame * dt;
    const float c = std::cos(2 * t);
    // X swings with half the amplitude, Y and Z with all of it. At frame 1, t is 0.05 and c is
    // cos(0.1) = 0.995, which gives about 4.98 degrees in X and 9.95 in the other two.
    const hx::Quat expected = hx::math::FromEuler({5 * c, 10 * c, 10 * c});
    ASSERT_LT(AngleBetween(tree->transform().localRotation(), expected), 1e-2f) << "t " << t;
  }
  // The field holds the picked value, 10, not the 5 that reaches the X angle. The halving belongs
  // to the angle's formula, not to the pick.
  EXPECT_FLOAT_EQ(tree->_amplitudeX, 10);
  EXPECT_FLOAT_EQ(tree->_rotSpeedZ, 2);
}

TEST_F(Props, TreePicksEachAxisFromItsLists) {
  // The seed makes a failure repeatable. The checks themselves hold for whichever entries are
  // picked, so they don't depend on the generator's sequence.
  hx::Random::Seed(7);
  TreeAnimation* tree = Object("Tree")->AddComponent<TreeAnimation>();
  tree->amplitudes = {2, 4, 6};
  tree->rotSpeeds = {1, 3};
  engine.Frame(0.02f);
  for (float a : {tree->_amplitudeX, tree->_amplitudeY, tree->_amplitudeZ})
    EXPECT_TRUE(a == 2 || a == 4 || a == 6) << a;
  for (float s : {tree->_rotSpeedX, tree->_rotSpeedY, tree->_rotSpeedZ}) EXPECT_TRUE(s == 1 || s == 3) << s;
}

TEST_F(Props, EmptyPickListsGiveZeroWithOneErrorLine) {
  hx::LogCapture log;
  TreeAnimation* tree = Object("Bare tree")->AddComponent<TreeAnimation>();
  FishAnimation* fish = Object("Bare fish")->AddComponent<FishAnimation>();
  // Three frames, not one: an error written once per frame would show up as extra lines in the
  // exact list below.
  Run(3, 0.1f);
  // The order matters too: the tree reports before the fish, and amplitudes before rotSpeeds. The
  // fish has one line because its amplitude doesn't come from a list.
  EXPECT_EQ(log.Errors(), (std::vector<std::string>{"TreeAnimation. Bare tree Has No amplitudes.",
                                                    "TreeAnimation. Bare tree Has No rotSpeeds.",
                                                    "FishAnimation. Bare fish Has No rotSpeeds."}));
  EXPECT_EQ(tree->_amplitudeY, 0);
  EXPECT_EQ(fish->_rotSpeedY, 0);
  // With an amplitude of 0 the cosine has nothing to scale, so the tree stays at the identity
  // rotation whatever the time is.
  EXPECT_LT(AngleBetween(tree->transform().localRotation(), hx::math::Identity()), 1e-4f);
}

TEST_F(Props, FishWagsItsTailAndCounterSwingsItsBody) {
  hx::GameObject* fishObject = Object("Fish");
  hx::GameObject* body = engine.scene().CreateObject("Body", &fishObject->transform());
  // The tail hangs under the body, so it also inherits the body's swing. The checks read local
  // rotations to keep the two movements apart.
  hx::GameObject* tail = engine.scene().CreateObject("Tail", &body->transform());
  FishAnimation* fish = fishObject->AddComponent<FishAnimation>();
  fish->body = &body->transform();
  fish->tail = &tail->transform();
  fish->rotSpeeds = {3};
  struct Case {
    int frames;  // of 0.1 s, counted from the start
  };
  int played = 0;
  for (Case c : {Case{1}, Case{4}, Case{9}, Case{20}}) {
    // The table gives totals, so just the difference is run: 1, 3, 5 and then 11 frames.
    Run(c.frames - played, 0.1f);
    played = c.frames;
    // At frame 1 the angle is 45 * cos(0.3), about 43 degrees for the tail. The body turns a tenth
    // of that the other way, about -4.3.
    const float a = 45 * std::cos(3 * (c.frames * 0.1f));
    EXPECT_LT(AngleBetween(tail->transform().localRotation(), hx::math::FromEuler({0, a, 0})), 1e-2f) << c.frames;
    EXPECT_LT(AngleBetween(body->transform().localRotation(), hx::math::FromEuler({0, -0.1f * a, 0})), 1e-2f);
  }
  EXPECT_FLOAT_EQ(fish->_amplitudeY, 45);
}

TEST_F(Props, BuoyBobsAboutItsStartAndRocks) {
  hx::GameObject* o = Object("Buoy");
  o->transform().SetLocalPosition({3, 1, 2});
  BuoyAnimation* buoy = o->AddComponent<BuoyAnimation>();
  buoy->_amplPosY = 0.2f;
  buoy->_speedPosY = 2;
  buoy->_amplRotZ = 10;
  buoy->_speedRotZ = 1.5f;
  engine.Frame(0.05f);
  // The start position is taken from the transform on the first frame, so the buoy has to be put
  // in place before that frame. Later positions are offsets from it.
  EXPECT_EQ(buoy->_startPosition, hx::Vec3(3, 1, 2));
  // Started out of step: somewhere in [0, 1], plus the first frame.
  EXPECT_GE(buoy->indexPos, 0.05f);
  EXPECT_LE(buoy->indexPos, 1.05f);
  for (int i = 0; i < 30; ++i) {
    engine.Frame(0.05f);
    const hx::Vec3 p = o->transform().localPosition();
    EXPECT_FLOAT_EQ(p.x, 3);
    // The start phase is random, so the expected height is computed from the buoy's own indexPos.
    // This also fixes the order inside a frame: the index moves on first, and the height is
    // computed from the new value. Y stays between 0.8 and 1.2.
    EXPECT_NEAR(p.y, 1 + 0.2f * std::cos(2 * buoy->indexPos), 1e-5f);
    EXPECT_LT(
        AngleBetween(o->transform().localRotation(), hx::math::FromEuler({0, 0, 10 * std::cos(1.5f * buoy->indexRot)})),
        1e-2f);
  }
}

TEST_F(Props, PulseValuesAndRange) {
  struct Case {
    bool down;
    float lo, hi;
  };
  for (Case c : {Case{false, 1.0f, 1.2f}, Case{true, 0.8f, 1.0f}}) {
    // A new engine per case starts the clock at 0 again. The closed formula below relies on that,
    // as it uses the time since the start.
    hx::Engine e;
    PulsAnimation* puls = e.scene().CreateObject("Prop")->AddComponent<PulsAnimation>();
    puls->_isPulsDown = c.down;
    // Both start well outside the possible scales, so the first sample replaces them.
    float lo = 10, hi = -10;
    for (int i = 1; i <= 400; ++i) {
      e.Frame(0.005f);
      const float t = i * 0.005f;
      // The pulse adds between 0 and 0.2 to a scale of 1. Taking 0.2 away in the down case moves
      // the range from 1.0 to 1.2 down to 0.8 to 1.0, with the same rhythm.
      float s = std::fabs(std::cos(t * 5) * 0.2f);
      if (c.down) s -= 0.2f;
      const float scale = puls->transform().localScale().x;
      ASSERT_NEAR(scale, 1 + s, 1e-4f) << t;
      // Compared exactly, since the three axes must get the same value and not merely close ones.
      ASSERT_EQ(puls->transform().localScale(), hx::Vec3(scale));
      lo = std::min(lo, scale);
      hi = std::max(hi, scale);
    }
    EXPECT_GE(lo, c.lo - 1e-6f);
    EXPECT_LE(hi, c.hi + 1e-6f);
    // The small step is what lets this tolerance hold. At frame 63, 5t is 1.575, just past pi / 2,
    // and the pulse adds about 0.0008. A larger dt could step over the low point by more than
    // 1e-3.
    EXPECT_NEAR(lo, c.lo, 1e-3f);  // both ends are reached over two seconds
    EXPECT_NEAR(hi, c.hi, 1e-3f);
  }
}

TEST_F(Props, RotateSwingsFromItsOddStart) {
  RotateAnimation* r = Object("Sign")->AddComponent<RotateAnimation>();
  EXPECT_EQ(r->index, 45);
  engine.Frame(0.001f);
  // 0.5 * 45.001 is 22.5005 radians, or 3.651 after three full turns are taken off. Its cosine is
  // about -0.873, hence about -52.4 degrees.
  const float yaw = 60 * std::cos(0.5f * 45.001f);
  EXPECT_NEAR(yaw, -52.4f, 0.1f);
  EXPECT_LT(AngleBetween(r->transform().localRotation(), hx::math::FromEuler({0, yaw, 0})), 1e-2f);
  for (float later : {1.0f, 5.0f, 12.0f}) {
    // These runs add up: 2, then 10 more, then 24 more frames of 0.5 s. The expected yaw therefore
    // follows the component's index and not the value of later.
    Run(static_cast<int>(later / 0.5f), 0.5f);
    const float y = 60 * std::cos(0.5f * r->index);
    EXPECT_LT(AngleBetween(r->transform().localRotation(), hx::math::FromEuler({0, y, 0})), 1e-2f);
  }
}

TEST_F(Props, FigureEightValuesAtChosenTimes) {
  struct Case {
    float speed, koef, t;
    hx::Vec2 offset;
  };
  const float r2 = std::sqrt(2.0f);
  const Case cases[] = {
      {1, 1, 0, {0.5f, 0}},                                               // starts half its size to the right
      {1, 1, hx::math::kPi / 2, {0, 0}},                                  // crosses the middle
      {1, 1, hx::math::kPi, {-0.5f, 0}},                                  // the far left
      {1, 2, hx::math::kPi / 4, {2 / 3.0f * (1 / r2), 0.5f * 2 / 3.0f}},  // k = 2 / 3 at the top
      {2, 1, hx::math::kPi / 8, {1 / 3.0f * (1 / r2), 0.5f / 3.0f}},      // twice as fast
  };
  for (const Case& c : cases) {
    const hx::Vec2 o = InfinityTrajectory::Offset(c.speed, c.koef, c.t);
    EXPECT_NEAR(o.x, c.offset.x, 1e-5f) << c.t;
    EXPECT_NEAR(o.y, c.offset.y, 1e-5f) << c.t;
  }
}

TEST_F(Props, FigureEightsOfOneSpeedMoveInStep) {
  hx::GameObject* a = Object("Butterfly");
  a->transform().SetLocalPosition({1, 2, 3});
  a->AddComponent<InfinityTrajectory>()->koef = 2;
  engine.Frame(0.1f);  // the second one starts a frame later, and still moves with the first
  hx::GameObject* b = Object("Kite");
  b->transform().SetLocalPosition({-4, 6, 0});
  b->AddComponent<InfinityTrajectory>()->koef = 2;
  for (int i = 0; i < 50; ++i) {
    engine.Frame(0.1f);
    // Each start position is taken off to leave the bare offset. Z uses 0 instead of the
    // butterfly's own 3, because the trajectory doesn't keep the starting depth.
    const hx::Vec3 pa = a->transform().localPosition() - hx::Vec3(1, 2, 0);
    const hx::Vec3 pb = b->transform().localPosition() - hx::Vec3(-4, 6, 0);
    ASSERT_NEAR(pa.x, pb.x, 1e-5f);
    ASSERT_NEAR(pa.y, pb.y, 1e-5f);
    // The phase comes from the engine's clock and not from the component's age. If it counted from
    // its own first frame, the kite would trail by 0.1 s. Speed 1 is the component's default.
    const hx::Vec2 o = InfinityTrajectory::Offset(1, 2, hx::Time::TimeSinceStart());
    ASSERT_NEAR(pa.x, o.x, 1e-5f);
    ASSERT_EQ(a->transform().localPosition().z, 0);  // z is held at 0
  }
}

TEST_F(Props, RandomAnimationRestartsAnimatorsAndClipPlayersAtRandomPoints) {
  hx::AnimationClip clip;
  clip.length = 2;
  hx::AnimationTrack track;
  track.scale = {{0, hx::Vec3(1)}, {2, hx::Vec3(3)}};
  clip.tracks = {track};
  hx::AnimatorController controller;
  controller.states.resize(1);
  controller.states[0].name = "Ride";
  controller.states[0].clip = &clip;

  hx::Random::Seed(3);
  std::vector<float> animatorTimes, playerTimes;
  for (int i = 0; i < 6; ++i) {
    hx::GameObject* skater = Object("Skater");
    auto* animator = skater->AddComponent<hx::Animator>();
    animator->controller = &controller;
    skater->AddComponent<RandomAnimation>();
    hx::GameObject* flag = Object("Flag");
    auto* player = flag->AddComponent<hx::ClipPlayer>();
    player->clip = &clip;
    // With automatic play off, a flag that plays must have been started by RandomAnimation.
    player->playAutomatically = false;
    flag->AddComponent<RandomAnimation>();
    // A zero step runs the first-frame work without moving any clip forward, so the times read
    // below are the random start points themselves.
    engine.Frame(0);
    EXPECT_EQ(animator->currentStateName(), "Ride");
    EXPECT_TRUE(player->isPlaying());
    animatorTimes.push_back(animator->currentNormalizedTime());
    playerTimes.push_back(player->normalizedTime());
  }
  for (const auto* times : {&animatorTimes, &playerTimes}) {
    for (float t : *times) {
      EXPECT_GE(t, 0);
      EXPECT_LE(t, 1);
    }
    // Just the first two are compared. The fixed seed keeps this from failing by chance.
    EXPECT_NE((*times)[0], (*times)[1]);  // copies do not start in step
  }
  // An object with neither is left alone.
  hx::GameObject* plain = Object("Plain");
  plain->AddComponent<RandomAnimation>();
  engine.Frame(0);
  EXPECT_EQ(plain->transform().localScale(), hx::Vec3(1));
}

}  // namespace
}  // namespace hexpress
