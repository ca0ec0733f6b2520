// Segment intersection: crossing segments, segments whose lines cross outside them (with and
// without the containment check), vertical and horizontal lines, lines on top of each other
// and parallel ones, and the tolerance at the ends and on the slopes.
#include <gtest/gtest.h>

#include <cmath>

#include "game/ui/LineIntersection.h"

namespace hexpress::test {
namespace {

// One row gives a segment from (x1, y1) to (x2, y2), another from (x3, y3) to (x4, y4), and the
// result both overloads of FindIntersection must return for them.
struct Case {
  const char* what;
  float x1, y1, x2, y2, x3, y3, x4, y4;
  // When false, the segments stand for endless lines: (0,0)-(1,1) and (0,10)-(10,0) then meet at
  // (5,5), which lies past the end of the first and is refused when this is true.
  bool checkOnInside;
  bool hit;
  hx::Vec2 point;  // (0, 0) when there is no hit
};

// The rows near the tolerance depend on its size of 0.01. An end at x 0.995 is 0.005 short of the
// line x = 1 and still hits, while 0.98 is 0.02 short and misses. The nearly vertical row expects
// x to be 2, where the exact crossing at y = 5 would be 2.0025, too far off for the 1e-3
// comparison below.
const Case kCases[] = {
    {"the two diagonals of a square cross in its middle", 0, 0, 10, 10, 0, 10, 10, 0, true, true, {5, 5}},
    {"a short segment whose line crosses outside it", 0, 0, 1, 1, 0, 10, 10, 0, true, false, {0, 0}},
    {"the same without the containment check", 0, 0, 1, 1, 0, 10, 10, 0, false, true, {5, 5}},
    {"one vertical line on top of another", 2, 0, 2, 5, 2, 3, 2, 9, false, false, {0, 0}},
    {"one horizontal line on top of another", 0, 1, 5, 1, 3, 1, 9, 1, false, false, {0, 0}},
    {"two parallel vertical lines", 0, 0, 0, 5, 3, 0, 3, 5, false, false, {0, 0}},
    {"two parallel horizontal lines", 0, 0, 5, 0, 0, 3, 5, 3, false, false, {0, 0}},
    {"two parallel slanted lines never cross", 0, 0, 4, 4, 0, 1, 4, 5, false, false, {0, 0}},
    {"one slanted line on top of another", 0, 0, 4, 4, 1, 1, 6, 6, false, false, {0, 0}},
    {"a vertical line across a slanted one", 2, -5, 2, 5, 0, 0, 4, 4, true, true, {2, 2}},
    {"a slanted line across a vertical one", 0, 0, 4, 4, 3, -5, 3, 5, true, true, {3, 3}},
    {"a vertical line across a horizontal one at its end", 1, -1, 1, 1, -1, 0, 1, 0, true, true, {1, 0}},
    {"nearly vertical counts as vertical", 2, 0, 2.005f, 10, 0, 5, 10, 5, true, true, {2, 5}},
    {"an end short of the crossing by less than the tolerance", -1, 0, 0.995f, 0, 1, -1, 1, 1, true, true, {1, 0}},
    {"an end short of the crossing by more than the tolerance", -1, 0, 0.98f, 0, 1, -1, 1, 1, true, false, {0, 0}},
    {"segments given end first", 10, 10, 0, 0, 10, 0, 0, 10, true, true, {5, 5}},
    {"the screen's centre toward the right, against the right edge",
     540,
     960,
     3000,
     960,
     1080,
     0,
     1080,
     1920,
     true,
     true,
     {1080, 960}},
    {"a zero-length segment meets nothing", 540, 960, 540, 960, 1080, 0, 1080, 1920, true, false, {0, 0}},
};

TEST(LineIntersection, FindIntersectionCases) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    hx::Vec2 point(-7, -7);  // overwritten either way
    const bool hit = LineIntersection::FindIntersection(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, c.checkOnInside,
                                                        point, LineIntersection::kTolerance);
    EXPECT_EQ(hit, c.hit);
    // Compared on a miss as well, so a miss has to write (0, 0); a point left at -7 fails here.
    EXPECT_NEAR(point.x, c.point.x, 1e-3f);
    EXPECT_NEAR(point.y, c.point.y, 1e-3f);
    EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y));
    // The two-point form is the same operation.
    hx::Vec2 again(-7, -7);
    // No tolerance is passed, so the rows ending at 0.995 and 0.98 also check that this form by
    // itself accepts a gap of 0.005 and refuses one of 0.02.
    EXPECT_EQ(
        LineIntersection::FindIntersection({c.x1, c.y1}, {c.x2, c.y2}, c.x3, c.y3, c.x4, c.y4, c.checkOnInside, again),
        c.hit);
    // Exact equality, unlike the 1e-3 allowed above: both forms must reach the same floats, on
    // misses too.
    EXPECT_EQ(again, point);
  }
}

TEST(LineIntersection, ToleranceIsAHundredth) { EXPECT_FLOAT_EQ(LineIntersection::kTolerance, 0.01f); }

struct InsideCase {
  const char* what;
  float x1, y1, x2, y2, x, y;
  bool inside;
};

// With 0.01 of slack the box of (0,0)-(4,2) reaches x = 4.01, so 4.005 is inside and 4.05 is not.
const InsideCase kInside[] = {
    {"in the middle", 0, 0, 4, 2, 2, 1, true},
    {"ends in either order", 4, 2, 0, 0, 2, 1, true},
    {"on an end", 0, 0, 4, 2, 4, 2, true},
    {"just past an end, within the tolerance", 0, 0, 4, 2, 4.005f, 2.005f, true},
    {"the same with the ends in the other order", 4, 2, 0, 0, 4.005f, 2.005f, true},
    {"just before the lower end, in either order", 4, 2, 0, 0, -0.005f, -0.005f, true},
    {"past an end", 0, 0, 4, 2, 4.05f, 1, false},
    {"beside a vertical segment", 1, 0, 1, 5, 1.5f, 2, false},
    {"the box, not the segment: a corner of it", 0, 0, 4, 2, 4, 0, true},
};

// True proves a point is on the segment only if it is already known to lie on the segment's line:
// (4, 0) passes though it is well off (0,0)-(4,2).
TEST(LineIntersection, IsInsideLineIsTheWidenedBoundingBox) {
  for (const InsideCase& c : kInside) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LineIntersection::IsInsideLine(c.x1, c.y1, c.x2, c.y2, c.x, c.y, LineIntersection::kTolerance), c.inside);
  }
}

}  // namespace
}  // namespace hexpress::test
