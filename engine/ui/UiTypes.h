// Small value types the interface toolkit shares: an axis-aligned rectangle, the nine-way
// alignment used by text and layout groups, and padding. Kept apart so that every UI header
// can use them without pulling in each other.
#pragma once

#include <cstdint>

#include "engine/core/Reflect.h"
#include "engine/math/Math.h"

namespace hx {

// An axis-aligned rectangle: min corner and size (x right, y up).
struct Rect {
  Vec2 min{0, 0};
  Vec2 size{0, 0};

  Vec2 max() const { return min + size; }
  Vec2 center() const { return min + size * 0.5f; }
  float width() const { return size.x; }
  float height() const { return size.y; }
  // Edges count as inside, so neighbouring elements never leave a gap between them.
  bool Contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
  bool operator==(const Rect&) const = default;
  static Rect FromMinMax(Vec2 lo, Vec2 hi) { return Rect{lo, hi - lo}; }
};

// Where content sits inside a box: left/centre/right by top/middle/bottom.
enum class Alignment : int32_t {
  TopLeft,
  Top,
  TopRight,
  Left,
  Center,
  Right,
  BottomLeft,
  Bottom,
  BottomRight,
};

inline const EnumInfo& DescribeEnum(Alignment*) {
  static const EnumInfo e{"Alignment",
                          {{"TopLeft", 0},
                           {"Top", 1},
                           {"TopRight", 2},
                           {"Left", 3},
                           {"Center", 4},
                           {"Right", 5},
                           {"BottomLeft", 6},
                           {"Bottom", 7},
                           {"BottomRight", 8}}};
  return e;
}

// The fraction of free space that goes before the content on each axis: (0,1) is top-left,
// (0.5,0.5) the centre; y grows upwards like everything else on screen.
inline Vec2 AlignmentFactors(Alignment a) {
  const int i = static_cast<int>(a);
  const int col = i % 3, row = i / 3;
  return Vec2(0.5f * static_cast<float>(col), 1.0f - 0.5f * static_cast<float>(row));
}

// Space kept free inside a box's edges, in canvas units.
struct Padding {
  HX_MODEL(Padding)
  float left = 0;
  float right = 0;
  float top = 0;
  float bottom = 0;
  static void Describe(auto& t) {
    t.Field("left", &Padding::left);
    t.Field("right", &Padding::right);
    t.Field("top", &Padding::top);
    t.Field("bottom", &Padding::bottom);
  }
};

}  // namespace hx
