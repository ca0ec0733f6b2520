// HorizontalLayout: its children side by side, left to right in sibling order, each at its
// own size, with spacing between them; the row as a whole and each child across it sit
// where the child alignment says (a top-centre HUD bar, a bottom-right button row).
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace hx {

class HorizontalLayout : public LayoutGroup {
  HX_TYPE(HorizontalLayout, LayoutGroup)

 public:
  float spacing = 0;

  static void Describe(auto& t) {
    LayoutGroup::Describe(t);
    t.Field("spacing", &HorizontalLayout::spacing);
  }

  void PlaceChildren(const Rect& rect) override;
  // Width and height the row needs, padding included.
  Vec2 PreferredSize();
};

}  // namespace hx
