// LayoutGroup: the base of components that place their object's children instead of
// leaving each child to its own anchors (a row of currency pills, a grid of shop items).
// The layout pass calls PlaceChildren after the group's own rectangle is known and before
// the children are laid out; the group then owns its active children's anchors and
// anchored positions (grids their sizes too), so those are recomputed every frame.
// Children are sized by their size delta.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

namespace hx {

class RectTransform;

class LayoutGroup : public Component {
  HX_TYPE(LayoutGroup, Component)

 public:
  Padding padding;
  Alignment childAlignment = Alignment::TopLeft;

  static void Describe(auto& t) {
    Component::Describe(t);
    t.Field("padding", &LayoutGroup::padding);
    t.Field("childAlignment", &LayoutGroup::childAlignment);
  }

  // `rect` is this object's rectangle in its local units (relative to its pivot).
  virtual void PlaceChildren(const Rect& rect) = 0;

 protected:
  // The active children with a RectTransform, in sibling order (a reused buffer).
  const std::vector<RectTransform*>& Children();
  // The inside of the rectangle after the padding.
  Rect Inner(const Rect& rect) const;
  // Puts a child's rectangle with its lower-left corner at `lowerLeft` (parent local units).
  static void Place(RectTransform& child, Vec2 lowerLeft, Vec2 size, const Rect& parentRect);

 private:
  std::vector<RectTransform*> children_;
};

}  // namespace hx
