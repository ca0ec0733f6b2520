// GridLayout: its children in cells of one size, left to right then top to bottom, with
// spacing between cells; a fixed number of columns, or as many as fit the width when
// columns is 0. The block of cells sits where the child alignment says.
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace hx {

class GridLayout : public LayoutGroup {
  HX_TYPE(GridLayout, LayoutGroup)

 public:
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  int32_t columns = 0;

  static void Describe(auto& t) {
    LayoutGroup::Describe(t);
    t.Field("cellSize", &GridLayout::cellSize);
    t.Field("spacing", &GridLayout::spacing);
    t.Field("columns", &GridLayout::columns);
  }

  void PlaceChildren(const Rect& rect) override;
  // Columns used inside a rectangle this wide (padding included).
  int ColumnsFor(float width) const;
};

}  // namespace hx
