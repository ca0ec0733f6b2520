// Grid placement.
#include "engine/ui/GridLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace hx {

// Lays children out in equal cells: the column count comes from the width, the row count from the
// children, and the whole block is then aligned inside the padding.
int GridLayout::ColumnsFor(float width) const {
  if (columns > 0) return columns;
  const float inner = width - padding.left - padding.right;
  const float pitch = cellSize.x + spacing.x;
  if (pitch <= 0) return 1;
  // The last column needs no gap after it, hence the added spacing: inner 320, cells 100 and
  // spacing 10 give 330 / 110 = 3.
  return std::max(1, static_cast<int>(std::floor((inner + spacing.x) / pitch)));
}

void GridLayout::PlaceChildren(const Rect& rect) {
  const auto& kids = Children();
  if (kids.empty()) return;
  const Rect inner = Inner(rect);
  const int n = static_cast<int>(kids.size());
  // Capping at the child count keeps a part-filled single row aligned by the cells it really has.
  const int cols = std::min(ColumnsFor(rect.size.x), n);
  const int rows = (n + cols - 1) / cols;
  const Vec2 block(static_cast<float>(cols) * cellSize.x + static_cast<float>(cols - 1) * spacing.x,
                   static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y);
  const Vec2 f = AlignmentFactors(childAlignment);
  // Y grows upwards here, so adding block.y gives the top edge and rows step down from it.
  const Vec2 topLeft(inner.min.x + (inner.size.x - block.x) * f.x,
                     inner.min.y + (inner.size.y - block.y) * f.y + block.y);
  for (int i = 0; i < n; ++i) {
    const int col = i % cols, row = i / cols;
    const Vec2 lowerLeft(topLeft.x + static_cast<float>(col) * (cellSize.x + spacing.x),
                         topLeft.y - static_cast<float>(row) * (cellSize.y + spacing.y) - cellSize.y);
    Place(*kids[static_cast<size_t>(i)], lowerLeft, cellSize, rect);
  }
}

}  // namespace hx
