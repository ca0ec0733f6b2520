// LineIntersection: where two straight segments (or the lines through them) cross, in the
// plane of the screen. The radar icons use it to find where the line from the screen's
// centre toward an off-screen target leaves the screen. Lines closer to vertical or
// horizontal than the tolerance count as exactly so; lines on top of each other or
// parallel never cross.
#pragma once

#include "engine/math/Math.h"

namespace hexpress {

class LineIntersection {
 public:
  static constexpr float kTolerance = 0.01f;

  // Segment p1-p2 against segment (x3, y3)-(x4, y4).
  static bool FindIntersection(hx::Vec2 p1, hx::Vec2 p2, float x3, float y3, float x4, float y4, bool checkOnInside,
                               hx::Vec2& point, float tolerance = kTolerance);
  // Writes the crossing into `point` and returns true, or writes (0, 0) and returns false.
  // With `checkOnInside` the crossing must lie on both segments, not just on their lines.
  static bool FindIntersection(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                               bool checkOnInside, hx::Vec2& point, float tolerance = kTolerance);
  // Whether (x, y) lies within the bounding box of the segment (x1, y1)-(x2, y2), each side
  // widened by t.
  static bool IsInsideLine(float x1, float y1, float x2, float y2, float x, float y, float t);
};

}  // namespace hexpress
