// Row placement.
#include "engine/ui/HorizontalLayout.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace hx {

// Measures and places a row from its children's sizeDelta, which placement passes on unchanged.
Vec2 HorizontalLayout::PreferredSize() {
  const auto& kids = Children();
  Vec2 size(0);
  for (RectTransform* c : kids) {
    size.x += c->sizeDelta.x;
    size.y = std::max(size.y, c->sizeDelta.y);
  }
  // An empty row is skipped because size() - 1 is unsigned and would wrap.
  if (!kids.empty()) size.x += spacing * static_cast<float>(kids.size() - 1);
  return size + Vec2(padding.left + padding.right, padding.top + padding.bottom);
}

void HorizontalLayout::PlaceChildren(const Rect& rect) {
  const auto& kids = Children();
  if (kids.empty()) return;
  const Rect inner = Inner(rect);
  float total = spacing * static_cast<float>(kids.size() - 1);
  for (RectTransform* c : kids) total += c->sizeDelta.x;
  const Vec2 f = AlignmentFactors(childAlignment);
  // The alignment factor shares out the spare width: inner 300, total 200 and factor 0.5 start the
  // row 50 in.
  float x = inner.min.x + (inner.size.x - total) * f.x;
  for (RectTransform* c : kids) {
    const Vec2 size = c->sizeDelta;
    const float y = inner.min.y + (inner.size.y - size.y) * f.y;
    Place(*c, Vec2(x, y), size, rect);
    x += size.x + spacing;
  }
}

}  // namespace hx
