// Easing curves against the published Penner values. Animations are tuned by eye against
// these exact shapes, so a sign slip or a swapped In/Out shows up here as a wrong number
// at a quarter, half or three-quarter point, not as "it looks a bit off" in the game.
#include <gtest/gtest.h>

#include <string>

#include "engine/tween/Ease.h"

namespace hx {
namespace {

using easing::Ease;

TEST(Ease, EveryCurveMatchesItsFormulaAtKeyPoints) {
  struct Case {
    hx::Ease ease;
    float quarter, middle, threeQuarters;
  };
  // Values from the reference formulas, in double precision.
  const Case cases[] = {
      {hx::Ease::Linear, 0.25000000f, 0.50000000f, 0.75000000f},
      {hx::Ease::InSine, 0.07612047f, 0.29289322f, 0.61731657f},
      {hx::Ease::OutSine, 0.38268343f, 0.70710678f, 0.92387953f},
      {hx::Ease::InOutSine, 0.14644661f, 0.50000000f, 0.85355339f},
      {hx::Ease::InQuad, 0.06250000f, 0.25000000f, 0.56250000f},
      {hx::Ease::OutQuad, 0.43750000f, 0.75000000f, 0.93750000f},
      {hx::Ease::InOutQuad, 0.12500000f, 0.50000000f, 0.87500000f},
      {hx::Ease::InCubic, 0.01562500f, 0.12500000f, 0.42187500f},
      {hx::Ease::OutCubic, 0.57812500f, 0.87500000f, 0.98437500f},
      {hx::Ease::InBack, -0.06413656f, -0.08769750f, 0.18259031f},
      {hx::Ease::OutBack, 0.81740969f, 1.08769750f, 1.06413656f},
      {hx::Ease::InOutBack, -0.09968184f, 0.50000000f, 1.09968184f},
      {hx::Ease::OutElastic, 0.91161165f, 1.01562500f, 1.00552427f},
      {hx::Ease::OutBounce, 0.47265625f, 0.76562500f, 0.97265625f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(EaseName(c.ease));
    // The ends are exact, not merely close: a tween's last frame must land on its value.
    EXPECT_EQ(Ease(c.ease, 0.0f), 0.0f);
    EXPECT_NEAR(Ease(c.ease, 0.25f), c.quarter, 1e-6f);
    EXPECT_NEAR(Ease(c.ease, 0.5f), c.middle, 1e-6f);
    EXPECT_NEAR(Ease(c.ease, 0.75f), c.threeQuarters, 1e-6f);
    EXPECT_EQ(Ease(c.ease, 1.0f), 1.0f);
    // Progress outside [0, 1] is clamped to the ends.
    EXPECT_EQ(Ease(c.ease, -0.5f), 0.0f);
    EXPECT_EQ(Ease(c.ease, 1.5f), 1.0f);
  }
}

TEST(Ease, OutBackRisesAboveOneAndSettlesOnExactlyOne) {
  float peak = 0;
  float peakAt = 0;
  for (int i = 0; i <= 1000; ++i) {
    const float t = static_cast<float>(i) / 1000;
    const float v = Ease(hx::Ease::OutBack, t);
    if (v > peak) {
      peak = v;
      peakAt = t;
    }
  }
  // The classic 10 % overshoot, reached 58 % of the way through.
  EXPECT_NEAR(peak, 1.1f, 1e-3f);
  EXPECT_NEAR(peakAt, 0.580f, 0.002f);
  EXPECT_LT(Ease(hx::Ease::OutBack, 0.999f), peak);
  EXPECT_GT(Ease(hx::Ease::OutBack, 0.999f), 1.0f);
  EXPECT_EQ(Ease(hx::Ease::OutBack, 1.0f), 1.0f);
}

TEST(Ease, OvershootShapesOnlyTheBackCurves) {
  // With no overshoot the Back curves fall back to plain cubics.
  for (float t : {0.1f, 0.3f, 0.5f, 0.8f}) {
    SCOPED_TRACE("t = " + std::to_string(t));
    EXPECT_NEAR(Ease(hx::Ease::OutBack, t, 0), Ease(hx::Ease::OutCubic, t), 1e-6f);
    EXPECT_NEAR(Ease(hx::Ease::InBack, t, 0), Ease(hx::Ease::InCubic, t), 1e-6f);
    // A stronger overshoot swings further.
    EXPECT_GT(Ease(hx::Ease::OutBack, t, 3), Ease(hx::Ease::OutBack, t));
    EXPECT_LT(Ease(hx::Ease::InBack, t, 3), Ease(hx::Ease::InBack, t));
    // Curves without an overshoot ignore it.
    EXPECT_EQ(Ease(hx::Ease::OutQuad, t, 3), Ease(hx::Ease::OutQuad, t));
  }
  EXPECT_NEAR(Ease(hx::Ease::OutBack, 0.5f, 3), 1 + 4 * -0.125f + 3 * 0.25f, 1e-6f);
}

}  // namespace
}  // namespace hx
