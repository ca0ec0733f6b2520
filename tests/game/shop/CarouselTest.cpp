// The carousel table with the shop's default tuning: four slots stand at template x + 0,
// 160, 320, 480; the nearest slot wins and a tie keeps the earlier; the centre slot is at
// full size and its neighbours at rest at the smallest; a fast fling does not snap until it
// has slowed; the smooth step's ends and its 0.2 point; zero spacings give no NaN.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/ui/Carousel.h"

namespace hexpress::test {
namespace {

TEST(Carousel, FourSlotsStandOneSpacingApart) {
  const CarouselTuning tuning;
  const float templateX = -37.5f;
  const float expected[] = {0, 160, 320, 480};
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(CarouselSlotX(i, templateX, tuning), templateX + expected[i]) << i;
}

TEST(Carousel, NearestSlotWinsAndATieKeepsTheEarlier) {
  // Content positions are the slots' negated local x.
  const std::vector<hx::Vec2> itemPos = {{0, 0}, {-160, 0}, {-320, 0}, {-480, 0}};
  struct Case {
    float x;
    int32_t selected;
  } cases[] = {
      {0, 0},    {-79, 0}, {-80, 0} /* tie: the earlier */, {-81, 1}, {-240, 1} /* tie */, {-241, 2}, {-480, 3},
      {-900, 3}, {300, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CarouselNearest(c.x, itemPos), c.selected) << "x " << c.x;
  EXPECT_EQ(CarouselNearest(12, {}), 0);
}

TEST(Carousel, SizeByDistance) {
  const CarouselTuning tuning;
  struct Case {
    float distance;
    float scale;
  } cases[] = {
      {0, 100} /* the centre */,           {40, 100}, {80, 100},  {100, 80}, {120, 8000.0f / 120},
      {160, 50} /* a neighbour at rest */, {320, 50}, {-160, 50},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(CarouselTargetScale(c.distance, tuning), c.scale) << c.distance;
  CarouselTuning flat;
  flat.itemOffset = 0;
  EXPECT_FLOAT_EQ(CarouselTargetScale(0, flat), flat.maxScale) << "0/0 counts as the centre";
  EXPECT_FALSE(std::isnan(CarouselTargetScale(50, flat)));
}

TEST(Carousel, SmoothStep) {
  EXPECT_FLOAT_EQ(CarouselSmoothStep(10, 20, 0), 10);
  EXPECT_FLOAT_EQ(CarouselSmoothStep(10, 20, 1), 20);
  EXPECT_FLOAT_EQ(CarouselSmoothStep(10, 20, 7), 20);
  EXPECT_FLOAT_EQ(CarouselSmoothStep(10, 20, -1), 10);
  EXPECT_NEAR(CarouselSmoothStep(0, 1, 0.2f), 0.104f, 1e-6f);  // the snap's share per 0.02 s step
  // Sizes reach their target within one step of 1 ms or more: scaleSpeed x step >= 1.
  const CarouselTuning tuning;
  EXPECT_FLOAT_EQ(CarouselSmoothStep(50, 100, tuning.scaleSpeed * 0.001f), 100);
}

TEST(Carousel, AFastFlingSnapsOnlyOnceItHasSlowed) {
  const CarouselTuning tuning;
  struct Case {
    float speed;
    bool scrolling;
    bool snaps;
  } cases[] = {
      {1500, false, false}, {-401, false, false}, {400, false, true},
      {-400, false, true},  {10, false, true},    {0, true, false} /* the player holds it */,
  };
  for (const Case& c : cases) EXPECT_EQ(CarouselSnaps(c.speed, c.scrolling, tuning), c.snaps) << c.speed;
  // A fling decaying from 1500 by the scroll view's default rate: no snap until at or below 400.
  float speed = 1500;
  int steps = 0;
  while (!CarouselSnaps(speed, false, tuning)) {
    speed *= std::pow(0.135f, 0.02f);
    ++steps;
  }
  EXPECT_LE(speed, tuning.velocity);
  EXPECT_GT(steps, 10);
}

}  // namespace
}  // namespace hexpress::test
