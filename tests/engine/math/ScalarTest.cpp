// Scalar, vector-length and colour helpers. Gameplay leans on their edges: movement must land
// exactly on its target instead of overshooting, interpolation factors are clamped, and
// wrapped values stay inside their half-open ranges even for negative input.
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/math/MathTestUtil.h"

namespace hx::math {
namespace {

using testing::Str;
using testing::VecNear;

// The step is measured along the straight line, not per component: (3, 4, 0) is 5 from the origin,
// so a step of 2.5 covers half of it and gives (1.5, 2, 0).
TEST(MoveTowards, StepsByAtMostMaxDeltaAndLandsExactlyOnTarget) {
  struct Case {
    Vec3 current, target;
    float maxDelta;
    Vec3 expected;
  };
  const Case cases[] = {
      {{0, 0, 0}, {10, 0, 0}, 3, {3, 0, 0}},      {{0, 0, 0}, {3, 4, 0}, 2.5f, {1.5f, 2, 0}},
      {{1, 1, 1}, {1, 1, 1.5f}, 2, {1, 1, 1.5f}},  // would overshoot: stops on target
      {{2, 2, 2}, {2, 2, 2}, 1, {2, 2, 2}},       {{0, 0, 0}, {0, 0, -4}, 4, {0, 0, -4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Str(c.current) + " to " + Str(c.target) + " by " + std::to_string(c.maxDelta));
    const Vec3 moved = MoveTowards(c.current, c.target, c.maxDelta);
    EXPECT_TRUE(VecNear(moved, c.expected));
    // VecNear would accept a stop just short, so rows that reach the target are also compared
    // exactly. In the last row the distance equals maxDelta, 4 and 4, and that counts as reaching
    // it.
    if (c.expected == c.target) {
      EXPECT_EQ(moved, c.target) << "must land exactly";
    }
    // The same step along one axis, through the scalar overload.
    const float along = MoveTowards(c.current.z, c.target.z, c.maxDelta);
    const float dz = c.target.z - c.current.z;
    EXPECT_FLOAT_EQ(along, std::abs(dz) <= c.maxDelta ? c.target.z : c.current.z + (dz > 0 ? 1 : -1) * c.maxDelta);
  }
  // A partial scalar step downward: 5 and -2 are 7 apart, so a step of 3 gives 2. In the next
  // check the target is only 1 away, so the result is 6, not 8.
  EXPECT_EQ(MoveTowards(5.0f, -2.0f, 3.0f), 2.0f);
  EXPECT_EQ(MoveTowards(5.0f, 6.0f, 3.0f), 6.0f);
}

// (3, 4, 0) has length 5, so its rows put the limit below, at and above the length. The zero
// vector has no direction to scale along and must come back as zero.
TEST(ClampLength, ShortensOnlyWhatIsTooLong) {
  struct Case {
    Vec3 v;
    float max;
    Vec3 expected;
  };
  const Case cases[] = {
      {{3, 4, 0}, 2.5f, {1.5f, 2, 0}}, {{3, 4, 0}, 5, {3, 4, 0}},         {{3, 4, 0}, 10, {3, 4, 0}},
      {{0, 0, 0}, 1, {0, 0, 0}},       {{0, -6, 8}, 1, {0, -0.6f, 0.8f}}, {{3, 4, 0}, 0, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Str(c.v) + " max " + std::to_string(c.max));
    EXPECT_TRUE(VecNear(ClampLength(c.v, c.max), c.expected));
    // The 2D overload must agree with the 3D one given the same pair and x = 0. The row's expected
    // value cannot serve here, since dropping x changes the length: (4, 0) limited to 2.5 is (2.5,
    // 0), not (2, 0).
    const Vec2 flat = ClampLength(Vec2(c.v.y, c.v.z), c.max);
    EXPECT_TRUE(VecNear(Vec3(0, flat), Vec3(0, ClampLength(Vec3(0, c.v.y, c.v.z), c.max).y,
                                            ClampLength(Vec3(0, c.v.y, c.v.z), c.max).z)));
  }
}

struct Abc {
  float a, b, c, expected;
};

// The function pointer type picks the float overload of names such as Lerp, and a lambda fits only
// if it captures nothing. Functions of two arguments leave c at 0.
void ExpectTable(const char* name, float (*fn)(float, float, float), std::initializer_list<Abc> rows) {
  for (const Abc& r : rows) {
    EXPECT_NEAR(fn(r.a, r.b, r.c), r.expected, 1e-5f) << name << "(" << r.a << ", " << r.b << ", " << r.c << ")";
  }
}

TEST(Interpolation, LerpSmoothStepAndInverseLerp) {
  // The factor is clamped to 0..1, so -0.5 and 1.5 give the two ends, where the unclamped form
  // below goes on to -5 and 15.
  ExpectTable("Lerp", Lerp, {{0, 10, 0.3f, 3}, {0, 10, -0.5f, 0}, {0, 10, 1.5f, 10}, {10, -10, 0.25f, 5}});
  ExpectTable("LerpUnclamped", LerpUnclamped, {{0, 10, 1.5f, 15}, {0, 10, -0.5f, -5}, {2, 4, 0.5f, 3}});
  // 0.25 eases to 3/16 - 2/64 = 0.15625, not 0.25.
  ExpectTable("SmoothStep", SmoothStep,
              {{0, 10, 0, 0},
               {0, 10, 0.25f, 1.5625f},
               {0, 10, 0.5f, 5},
               {0, 10, 0.75f, 8.4375f},
               {0, 10, 1, 10},
               {0, 10, -1, 0},
               {0, 10, 2, 10},
               {10, 0, 0.25f, 8.4375f}});
  // Reversed ends work too: 3 on the way from 10 to 0 is 7/10. Equal ends leave no span to divide
  // by and must give 0, even for a value outside them.
  ExpectTable("InverseLerp", InverseLerp,
              {{0, 10, 3, 0.3f}, {10, 0, 3, 0.7f}, {0, 10, -5, 0}, {0, 10, 20, 1}, {5, 5, 5, 0}, {5, 5, 7, 0}});
  ExpectTable("Clamp", Clamp, {{5, 0, 3, 3}, {-1, 0, 3, 0}, {2, 0, 3, 2}});

  // Compared exactly because a + (b - a) * t can round to a neighbour of b at t = 1.
  EXPECT_EQ(Lerp(0.1f, 0.7f, 1.0f), 0.7f) << "end points are exact";
  EXPECT_TRUE(VecNear(Lerp(Vec3{0, 0, 0}, Vec3{2, 4, -6}, 0.5f), {1, 2, -3}));
  EXPECT_TRUE(VecNear(Lerp(Vec3{0, 0, 0}, Vec3{2, 4, -6}, 7.0f), {2, 4, -6}));
  EXPECT_TRUE(VecNear(LerpUnclamped(Vec3{0, 0, 0}, Vec3{2, 4, -6}, 2.0f), {4, 8, -12}));
  const Vec2 half = Lerp(Vec2{0, 2}, Vec2{4, 0}, 0.5f);
  EXPECT_TRUE(VecNear({half, 0}, {2, 1, 0}));
  const Color c = Lerp(Color{0, 0, 0, 0}, Color{1, 0.5f, 0.25f, 1}, 0.5f);
  EXPECT_TRUE(VecNear({c.r, c.g, c.b}, {0.5f, 0.25f, 0.125f}));
  EXPECT_FLOAT_EQ(c.a, 0.5f);
  EXPECT_EQ(Lerp(Color{}, Color{0, 0, 0, 0}, -3.0f), Color{});
}

TEST(Wrapping, RepeatPingPongAndDeltaAngle) {
  // Negative input wraps upward, unlike std::fmod, which keeps the sign: -0.5 in a length of 2
  // gives 1.5.
  ExpectTable("Repeat", [](float t, float len, float) { return Repeat(t, len); },
              {{5.5f, 2, 0, 1.5f},
               {-0.5f, 2, 0, 1.5f},
               {4, 2, 0, 0},
               {-3, 3, 0, 0},
               {0, 3, 0, 0},
               {370, 360, 0, 10},
               {-1e-8f, 1, 0, 0}});
  // The value climbs to the length and comes back, repeating every two lengths: for length 2, 3
  // gives 4 - 3 = 1, and -1 wraps to 3 and gives 1 as well.
  ExpectTable("PingPong", [](float t, float len, float) { return PingPong(t, len); },
              {{0, 2, 0, 0},
               {1, 2, 0, 1},
               {2, 2, 0, 2},
               {3, 2, 0, 1},
               {4, 2, 0, 0},
               {5, 2, 0, 1},
               {-1, 2, 0, 1},
               {-3, 2, 0, 1}});
  // The shortest signed turn: 350 to 10 is 20, not -340. A half turn comes out as 180 rather than
  // -180, also when the target is 540.
  ExpectTable("DeltaAngle", [](float from, float to, float) { return DeltaAngle(from, to); },
              {{10, 30, 0, 20},
               {30, 10, 0, -20},
               {350, 10, 0, 20},
               {10, 350, 0, -20},
               {0, 180, 0, 180},
               {0, 540, 0, 180},
               {720, -90, 0, -90},
               {-45, 45, 0, 90}});
  // The range is half-open: a value a hair below zero must not come back as the length.
  for (float t : {-1e-8f, -1e-6f, -2.0f, -1e-30f, 1e9f}) {
    // In float, 1 - 1e-8f rounds to exactly 1.0f, so wrapping by adding the length is not enough
    // to keep the upper bound.
    const float r = Repeat(t, 1.0f);
    EXPECT_GE(r, 0.0f) << t;
    EXPECT_LT(r, 1.0f) << t;
  }
}

TEST(Vectors, SafeNormalizeClampAndApproximately) {
  EXPECT_TRUE(VecNear(SafeNormalize(Vec3{0, 3, 4}), {0, 0.6f, 0.8f}));
  // A length of 1e-7 counts as zero: the result is the zero vector, not a unit vector made from
  // noise.
  EXPECT_EQ(SafeNormalize(Vec3{0, 1e-7f, 0}), Vec3(0.0f));
  const Vec2 n = SafeNormalize(Vec2{-5, 0});
  EXPECT_TRUE(VecNear({n, 0}, {-1, 0, 0}));
  EXPECT_EQ(SafeNormalize(Vec2(0.0f)), Vec2(0.0f));
  EXPECT_EQ(Clamp01(-0.5f), 0.0f);
  EXPECT_EQ(Clamp01(1.5f), 1.0f);
  EXPECT_EQ(Clamp01(0.25f), 0.25f);
  EXPECT_TRUE(Approximately(1.0f, 1.000001f));
  EXPECT_FALSE(Approximately(1.0f, 1.001f));
  EXPECT_TRUE(Approximately(1.0f, 1.001f, 0.01f));
}

TEST(Colour, HsvHuesAndHex) {
  struct Case {
    float h, s, v;
    Color expected;
  };
  // Hue runs from 0 to 1 around the circle, one sixth per sector: 1/12 is half way from red to
  // yellow, so green is 0.5. Zero saturation gives a grey of the value, whatever the hue.
  const Case cases[] = {
      {0, 1, 1, {1, 0, 0, 1}},
      {1.0f / 6, 1, 1, {1, 1, 0, 1}},
      {1.0f / 3, 1, 1, {0, 1, 0, 1}},
      {0.5f, 1, 1, {0, 1, 1, 1}},
      {2.0f / 3, 1, 1, {0, 0, 1, 1}},
      {5.0f / 6, 1, 1, {1, 0, 1, 1}},
      {1, 1, 1, {1, 0, 0, 1}},
      {-1.0f / 3, 1, 1, {0, 0, 1, 1}},  // hue wraps
      {1.0f / 12, 1, 1, {1, 0.5f, 0, 1}},
      {0.3f, 0, 0.4f, {0.4f, 0.4f, 0.4f, 1}},
      {0, 1, 0.5f, {0.5f, 0, 0, 1}},
      {2.0f / 3, 0.5f, 1, {0.5f, 0.5f, 1, 1}},
      // Half way through each sector, so every branch of the conversion is exercised.
      {0.25f, 1, 1, {0.5f, 1, 0, 1}},
      {5.0f / 12, 1, 1, {0, 1, 0.5f, 1}},
      {7.0f / 12, 1, 1, {0, 0.5f, 1, 1}},
      {0.75f, 1, 1, {0.5f, 0, 1, 1}},
      {11.0f / 12, 1, 1, {1, 0, 0.5f, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("hsv " + Str(Vec3{c.h, c.s, c.v}));
    const Color got = HsvToRgb(c.h, c.s, c.v);
    EXPECT_TRUE(VecNear({got.r, got.g, got.b}, {c.expected.r, c.expected.g, c.expected.b}));
    EXPECT_EQ(got.a, 1.0f);
  }
  // The bytes are red, green, blue from the top, each divided by 255, with alpha set to 1. The
  // comparison is exact, so another way of scaling could fail by a rounding step.
  EXPECT_EQ(FromHex(0xFF8000), (Color{1, 128.0f / 255, 0, 1}));
  EXPECT_EQ(FromHex(0x0000FF), (Color{0, 0, 1, 1}));
  EXPECT_EQ(FromHex(0x123456), (Color{0x12 / 255.0f, 0x34 / 255.0f, 0x56 / 255.0f, 1}));
}

}  // namespace
}  // namespace hx::math
