// The equipment shop's carousel maths, apart from its scene objects so the table of slot
// places, sizes and the snap can be checked on their own: where slot i stands, which slot
// is nearest the content's position, how big a slot at a distance is, and the smooth step
// that eases sizes and the snap.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace hexpress {

struct CarouselTuning {
  float itemOffset = 160;   // slot spacing in content units; the distance unit of the sizes
  float scaleOffset = 50;   // numerator factor of the size rule
  float minScale = 50;      // a slot's smallest size, and a new slot's
  float maxScale = 100;     // a slot's size at the centre
  float snapSpeed = 10;     // snapping rate per second
  float scaleSpeed = 1000;  // sizing rate per second
  float velocity = 400;     // scroll speed (content units per second) at or below which it snaps
};

// a eased toward b by u clamped to [0, 1] through 3u^2 - 2u^3.
float CarouselSmoothStep(float a, float b, float u);
// The local x of slot i: the template's x plus i spacings.
float CarouselSlotX(int32_t i, float templateX, const CarouselTuning& tuning);
// The size a slot `distance` content units from the centre aims for: scaleOffset x
// itemOffset / distance held between the bounds (at 0, the largest). A zero spacing, which
// would make 0/0 at the centre, counts as the centre.
float CarouselTargetScale(float distance, const CarouselTuning& tuning);
// The slot whose content position (its negated local x) is nearest `x`; the earlier on a
// tie; 0 when there are none.
int32_t CarouselNearest(float x, const std::vector<hx::Vec2>& itemPos);
// Whether the content at `x`, moving at `speed` (absolute, content units per second), snaps
// this step: only once it has slowed to `velocity` and the player is not dragging it.
bool CarouselSnaps(float speed, bool scrolling, const CarouselTuning& tuning);

}  // namespace hexpress
