// The equipment shop's carousel maths.
#include "game/ui/Carousel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hexpress {

// Stateless maths that places slots, sizes them by distance, finds the nearest one and decides
// when to snap. Results depend on the arguments alone. Easing 0 toward 100 with u = 0.25 gives e =
// 0.15625, so 15.625.
float CarouselSmoothStep(float a, float b, float u) {
  u = std::clamp(u, 0.0f, 1.0f);
  const float e = u * u * (3 - 2 * u);
  return b * e + a * (1 - e);
}

float CarouselSlotX(int32_t i, float templateX, const CarouselTuning& tuning) {
  return templateX + static_cast<float>(i) * tuning.itemOffset;
}

float CarouselTargetScale(float distance, const CarouselTuning& tuning) {
  // std::clamp needs its bounds in order, so swapped tuning values are sorted first.
  const float lo = std::min(tuning.minScale, tuning.maxScale);
  const float hi = std::max(tuning.minScale, tuning.maxScale);
  distance = std::fabs(distance);
  // Written as a negation so that a NaN distance also takes this branch.
  if (!(distance > 0) || tuning.itemOffset == 0) return hi;
  // With the default tuning, distance 80 gives 100, 160 gives 50, and 320 gives 25, which is
  // raised to 50.
  const float t = tuning.scaleOffset * (1.0f / (distance / tuning.itemOffset));
  if (std::isnan(t)) return lo;
  return std::clamp(t, lo, hi);
}

int32_t CarouselNearest(float x, const std::vector<hx::Vec2>& itemPos) {
  int32_t best = 0;
  float bestDistance = std::numeric_limits<float>::max();
  for (size_t i = 0; i < itemPos.size(); ++i) {
    const float d = std::fabs(x - itemPos[i].x);
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int32_t>(i);
    }
  }
  return best;
}

bool CarouselSnaps(float speed, bool scrolling, const CarouselTuning& tuning) {
  return !scrolling && std::fabs(speed) <= tuning.velocity;
}

}  // namespace hexpress
