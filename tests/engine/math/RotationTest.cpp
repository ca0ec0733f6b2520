// Rotation maths checked against the directions the content is authored with: a positive yaw
// turns forward toward +x, a positive pitch looks down, a positive roll lifts +x toward +y,
// and Euler angles survive a write/read/write cycle even at the gimbal poles, where naive
// extraction loses the rotation.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <optional>

#include "tests/engine/math/MathTestUtil.h"

namespace hx::math {
namespace {

using testing::SameRotation;
using testing::Str;
using testing::VecNear;

TEST(Euler, TurnsAxesTheWayContentExpects) {
  struct Case {
    Vec3 euler, input, expected;
  };
  // The last three each combine two angles so that applying them in any other order than
  // z, x, y would give a different answer.
  const Case cases[] = {
      {{0, 90, 0}, kForward, kRight},   {{90, 0, 0}, kForward, -kUp},       {{0, 0, 90}, kRight, kUp},
      {{0, -90, 0}, kForward, -kRight}, {{0, 180, 0}, kForward, -kForward}, {{90, 90, 0}, kUp, kRight},
      {{0, 90, 90}, kRight, kUp},       {{90, 0, 90}, kRight, kForward},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("euler " + Str(c.euler) + " on " + Str(c.input));
    EXPECT_TRUE(VecNear(Rotate(FromEuler(c.euler), c.input), c.expected));
  }
}

TEST(Euler, MatchesSingleAxisRotationsAndTrs) {
  // Written out, it is still yaw * pitch * roll, for any angles.
  for (float x = -400; x <= 400; x += 37.3f)
    for (float y = -400; y <= 400; y += 41.9f)
      for (float z = -400; z <= 400; z += 53.1f) {
        const Quat composed = AngleAxis(y, kUp) * AngleAxis(x, kRight) * AngleAxis(z, kForward);
        ASSERT_TRUE(SameRotation(FromEuler({x, y, z}), composed)) << x << " " << y << " " << z;
        ASSERT_NEAR(glm::length(FromEuler({x, y, z})), 1.0f, 1e-5f);
      }
  EXPECT_TRUE(SameRotation(FromEuler({0, 0, 0}), Identity()));
  EXPECT_TRUE(SameRotation(FromEuler({25, 0, 0}), AngleAxis(25, kRight)));
  EXPECT_TRUE(SameRotation(FromEuler({0, 25, 0}), AngleAxis(25, {0, 3, 0})));  // axis normalised
  EXPECT_TRUE(SameRotation(AngleAxis(40, Vec3(0.0f)), Identity()));

  const Quat q = FromEuler({10, 20, 30});
  const Vec3 p{1, 2, 3}, s{2, 3, 4}, v{0.5f, -1, 2};
  const Vec4 moved = TRS(p, q, s) * Vec4(v, 1);
  EXPECT_TRUE(VecNear(Vec3(moved), p + Rotate(q, s * v)));
}

// The written-out pose matrix and the product of two poses give exactly what the general
// 4x4 products give (a zero's sign aside, which == ignores), for poses with and without
// turns, negative and zero scales, and far positions.
TEST(PoseMatrices, MatchTheGeneralProductsExactly) {
  struct Pose {
    Vec3 p;
    Vec3 euler;
    Vec3 s;
  };
  const Pose poses[] = {
      {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
      {{1, 2, 3}, {10, 20, 30}, {2, 3, 4}},
      {{-5, 0.25f, 9}, {0, 135, 0}, {-1, 1, 0.5f}},
      {{1e4f, -3e3f, 7}, {89, -45, 170}, {0.01f, 0, 3}},
      {{0.1f, 0.2f, 0.3f}, {-90, 0, 0}, {1, 1, 1}},
  };
  auto general = [](const Pose& x) {
    return glm::translate(Mat4(1.0f), x.p) * glm::mat4_cast(FromEuler(x.euler)) * glm::scale(Mat4(1.0f), x.s);
  };
  for (const Pose& a : poses) {
    const Mat4 ma = TRS(a.p, FromEuler(a.euler), a.s);
    EXPECT_TRUE(ma == general(a));
    for (const Pose& b : poses) {
      const Mat4 mb = TRS(b.p, FromEuler(b.euler), b.s);
      EXPECT_TRUE(AffineProduct(ma, mb) == ma * mb);
    }
  }
}

TEST(Euler, RoundTripsAndReadsBackInRange) {
  struct Case {
    Vec3 written;
    std::optional<Vec3> readBack;  // absent where float noise makes the split ill-defined
  };
  const Case cases[] = {
      {{0, 0, 0}, Vec3{0, 0, 0}},
      {{30, 45, 60}, Vec3{30, 45, 60}},
      {{-30, -45, -60}, Vec3{330, 315, 300}},
      {{400, 725, -370}, Vec3{40, 5, 350}},
      {{180, 0, 0}, Vec3{0, 180, 180}},           // pitch past vertical reads back as a flip
      {{-0.0001f, 0, 0}, Vec3{359.9999f, 0, 0}},  // just below 360, never 360 itself
      // At a pole only yaw - roll (pitch up: yaw + roll) is observable; it all becomes yaw.
      {{90, 0, 0}, Vec3{90, 0, 0}},
      {{90, 30, 0}, Vec3{90, 30, 0}},
      {{90, 30, 40}, Vec3{90, 350, 0}},
      {{-90, 20, 10}, Vec3{270, 30, 0}},
      {{270, 200, 0}, Vec3{270, 200, 0}},
      {{89.999f, 10, 20}, std::nullopt},
      {{90.001f, 10, 20}, std::nullopt},
      {{-89.9999f, 123, -45}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("written " + Str(c.written));
    const Quat q = FromEuler(c.written);
    const Vec3 e = ToEuler(q);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f) << Str(e);
      EXPECT_LT(e[i], 360.0f) << Str(e);
    }
    if (c.readBack) {
      EXPECT_TRUE(VecNear(e, *c.readBack, 1e-3f));
    }
    EXPECT_TRUE(SameRotation(FromEuler(e), q));
    EXPECT_TRUE(SameRotation(FromEuler(e), -q)) << "sign of q must not matter";
  }
}

TEST(Euler, RoundTripsAcrossAGridIncludingNearPoles) {
  const std::array pitches{-90.0f, -89.9999f, -89.99f, -60.0f,   -1.0f,  0.0f,   45.0f,
                           89.9f,  89.999f,   90.0f,   90.0001f, 135.0f, 269.99f};
  const std::array turns{-170.0f, -33.0f, 0.0f, 0.5f, 90.0f, 179.0f, 300.0f};
  for (float x : pitches) {
    for (float y : turns) {
      for (float z : turns) {
        const Quat q = FromEuler({x, y, z});
        const Quat back = FromEuler(ToEuler(q));
        ASSERT_TRUE(SameRotation(back, q, 2e-6f)) << "euler " << Str(Vec3{x, y, z});
      }
    }
  }
}

TEST(LookRotation, PointsForwardAndKeepsUpAsCloseAsPossible) {
  struct Case {
    Vec3 forward, up;
    std::optional<Quat> expected;
  };
  const Case cases[] = {
      {kForward, kUp, Identity()},
      {{3, 0, 0}, kUp, FromEuler({0, 90, 0})},
      {-kForward, kUp, FromEuler({0, 180, 0})},
      {{0, -1, 1}, kUp, FromEuler({45, 0, 0})},
      {kForward, kRight, FromEuler({0, 0, 270})},
      {kForward, {0, 2, 0.5f}, Identity()},  // up need not be perpendicular or unit length
      {{1, 1, 1}, kUp, std::nullopt},
      {{-2, 0.5f, -1}, {0.3f, 1, 0.2f}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("forward " + Str(c.forward) + " up " + Str(c.up));
    const Quat q = LookRotation(c.forward, c.up);
    const Vec3 f = glm::normalize(c.forward);
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    EXPECT_TRUE(VecNear(Rotate(q, kForward), f));
    // The closest up to the requested one that is still perpendicular to forward.
    const Vec3 bestUp = glm::normalize(c.up - glm::dot(c.up, f) * f);
    EXPECT_TRUE(VecNear(Rotate(q, kUp), bestUp));
    if (c.expected) {
      EXPECT_TRUE(SameRotation(q, *c.expected));
    }
  }
}

TEST(LookRotation, DegenerateInputStillGivesAValidRotation) {
  EXPECT_TRUE(SameRotation(LookRotation(Vec3(0.0f)), Identity()));
  EXPECT_TRUE(SameRotation(LookRotation(Vec3(0.0f), kRight), Identity()));

  struct Case {
    Vec3 forward, up;
  };
  const Case cases[] = {
      {kUp, kUp}, {{0, -4, 0}, kUp}, {kRight, {2, 0, 0}}, {-kForward, kForward}, {kRight, Vec3(0.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("forward " + Str(c.forward) + " up " + Str(c.up));
    const Quat q = LookRotation(c.forward, c.up);
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    EXPECT_TRUE(VecNear(Rotate(q, kForward), glm::normalize(c.forward)));
    EXPECT_NEAR(glm::dot(Rotate(q, kUp), Rotate(q, kForward)), 0.0f, 1e-5f);
  }
}

TEST(Slerp, ClampsAndTakesTheShorterArc) {
  const Quat a = FromEuler({0, 10, 0});
  const Quat b = FromEuler({0, 350, 0});
  struct Case {
    Quat to;
    float t;
    Quat expected;
  };
  const Case cases[] = {
      {b, -1.0f, a},
      {b, 0.0f, a},
      {b, 1.0f, b},
      {b, 3.0f, b},
      {b, 0.5f, Identity()},   // through 0, not the long way through 180
      {-b, 0.5f, Identity()},  // same rotation with the other sign
      {FromEuler({0, 100, 0}), 0.25f, FromEuler({0, 32.5f, 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("to " + Str(c.to) + " t " + std::to_string(c.t));
    const Quat q = Slerp(a, c.to, c.t);
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    EXPECT_TRUE(SameRotation(q, c.expected));
  }
}

TEST(RotationAngle, MeasuresShortestTurnAndRotateTowardsStopsOnTarget) {
  const Quat yaw90 = FromEuler({0, 90, 0});
  EXPECT_NEAR(Angle(Identity(), yaw90), 90.0f, 1e-4f);
  EXPECT_NEAR(Angle(Identity(), -yaw90), 90.0f, 1e-4f);
  EXPECT_NEAR(Angle(Identity(), FromEuler({0, 270, 0})), 90.0f, 1e-4f);
  EXPECT_NEAR(Angle(yaw90, yaw90), 0.0f, 1e-4f);
  EXPECT_NEAR(Angle(Identity(), FromEuler({0.01f, 0, 0})), 0.01f, 1e-4f);

  struct Case {
    float maxDegrees, expectedYaw;
  };
  const Case cases[] = {{0, 0}, {30, 30}, {90, 90}, {200, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE("max " + std::to_string(c.maxDegrees));
    EXPECT_TRUE(SameRotation(RotateTowards(Identity(), yaw90, c.maxDegrees), FromEuler({0, c.expectedYaw, 0})));
  }
}

TEST(VectorAngle, UnsignedSignedAndDegenerate) {
  struct Case {
    Vec3 a, b;
    float signedAboutUp;
  };
  const Case cases[] = {
      {kForward, kRight, 90},
      {kRight, kForward, -90},
      {kForward, {-1, 0, -1}, -135},
      {{2, 0, 0}, {0, 0, 5}, -90},
      {kForward, kForward, 0},
      {{1, 1, 1}, kRight, 54.7356f},  // measured in 3D, not projected; the axis only gives the sign
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Str(c.a) + " to " + Str(c.b));
    EXPECT_NEAR(Angle(c.a, c.b), std::abs(c.signedAboutUp), 1e-4f);
    EXPECT_NEAR(SignedAngle(c.a, c.b, kUp), c.signedAboutUp, 1e-4f);
  }
  // For vectors in the ground plane, a yaw by the signed angle carries a onto b's direction.
  for (const Case& c : cases) {
    if (c.a.y != 0) continue;
    SCOPED_TRACE(Str(c.a) + " to " + Str(c.b));
    EXPECT_TRUE(VecNear(Rotate(AngleAxis(SignedAngle(c.a, c.b, kUp), kUp), glm::normalize(c.a)), glm::normalize(c.b)));
  }
  // Small angles keep their precision (acos of a dot product near 1 would not).
  EXPECT_NEAR(Angle(kForward, {0, 0.001f, 1}), 0.0572958f, 1e-5f);
  EXPECT_EQ(Angle(Vec3(0.0f), kRight), 0.0f);
  EXPECT_EQ(Angle(kRight, Vec3(0.0f)), 0.0f);
}

}  // namespace
}  // namespace hx::math
