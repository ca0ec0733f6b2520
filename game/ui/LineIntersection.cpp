// LineIntersection: the crossing of two lines in slope-intercept form, with vertical
// lines handled on their own since they have no slope.
#include "game/ui/LineIntersection.h"

#include <cmath>

namespace hexpress {

bool LineIntersection::FindIntersection(hx::Vec2 p1, hx::Vec2 p2, float x3, float y3, float x4, float y4,
                                        bool checkOnInside, hx::Vec2& point, float tolerance) {
  return FindIntersection(p1.x, p1.y, p2.x, p2.y, x3, y3, x4, y4, checkOnInside, point, tolerance);
}

bool LineIntersection::FindIntersection(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                                        bool checkOnInside, hx::Vec2& point, float tolerance) {
  const float t = tolerance;
  point = hx::Vec2(0);
  const bool vertical1 = std::abs(x1 - x2) < t, vertical2 = std::abs(x3 - x4) < t;
  const bool horizontal1 = std::abs(y1 - y2) < t, horizontal2 = std::abs(y3 - y4) < t;
  // One line on top of the other, or two parallel ones: no single crossing.
  if (vertical1 && vertical2) return false;
  if (horizontal1 && horizontal2) return false;

  float x = 0, y = 0;
  if (vertical1) {
    const float m2 = (y4 - y3) / (x4 - x3);
    x = x1;
    y = (y3 - m2 * x3) + m2 * x1;
  } else {
    const float m1 = (y2 - y1) / (x2 - x1);
    const float c1 = y1 - m1 * x1;
    if (vertical2) {
      x = x3;
      y = c1 + m1 * x3;
    } else {
      const float m2 = (y4 - y3) / (x4 - x3);
      const float c2 = y3 - m2 * x3;
      x = (c1 - c2) / (m2 - m1);
      y = c2 + m2 * x;
      // Written as "not within" so that parallel lines, whose division above gives an
      // infinity or not-a-number, fail the test instead of slipping through it.
      if (!(std::abs(y - m1 * x - c1) < t) || !(std::abs(y - m2 * x - c2) < t)) return false;
    }
  }
  if (checkOnInside && !(IsInsideLine(x1, y1, x2, y2, x, y, t) && IsInsideLine(x3, y3, x4, y4, x, y, t))) return false;
  point = hx::Vec2(x, y);
  return true;
}

bool LineIntersection::IsInsideLine(float x1, float y1, float x2, float y2, float x, float y, float t) {
  const bool insideX = (x >= x1 - t && x <= x2 + t) || (x >= x2 - t && x <= x1 + t);
  const bool insideY = (y >= y1 - t && y <= y2 + t) || (y >= y2 - t && y <= y1 + t);
  return insideX && insideY;
}

}  // namespace hexpress
