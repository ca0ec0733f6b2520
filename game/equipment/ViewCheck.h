// ViewCheck: whether a spot of the world can show on screen this frame, for motion that only
// matters where it is seen. The main camera's view volume is worked out once per frame, at
// the first question; with no main camera everything counts as in view.
#pragma once

#include "engine/math/Math.h"

namespace hexpress {

// Whether a ball of `radius` about `center` reaches into the main camera's view.
bool InView(hx::Vec3 center, float radius);

}  // namespace hexpress
