// RectTransform: the rectangle of a user-interface element, placed inside its parent's
// rectangle by anchors (fractions of the parent), a pivot (a fraction of its own size), an
// anchored position and a size delta, as in a mature engine's UI. It sits beside the
// object's Transform: each layout it writes the Transform's local position from the
// layout, so a HUD object's world x, y are screen pixels (the canvas root carries the
// scale). Game code may move the Transform instead (a radar icon placed at a pixel): the
// next layout notices the Transform is not where it was left and takes the new place as
// the anchored position, so the last write wins either way.
//
// A new element keeps its anchored position from data or its template at its first layout,
// unless its Transform was moved after it woke. Place a copy after Instantiate (SetPosition
// or SetAnchoredPosition), not through the at-a-position overload, which moves it before it
// wakes.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

namespace hx {

class RectTransform : public Component {
  HX_TYPE(RectTransform, Component)

 public:
  Vec2 anchorMin{0.5f, 0.5f};  // lower-left anchor, as fractions of the parent's rectangle
  Vec2 anchorMax{0.5f, 0.5f};  // upper-right anchor
  Vec2 pivot{0.5f, 0.5f};      // the point the element is positioned, scaled and turned about
  Vec2 sizeDelta{100, 100};    // size beyond the anchors' span (the size when the anchors meet)

  static void Describe(auto& t) {
    Component::Describe(t);
    t.Field("anchorMin", &RectTransform::anchorMin);
    t.Field("anchorMax", &RectTransform::anchorMax);
    t.Field("pivot", &RectTransform::pivot);
    t.Field("anchoredPosition", &RectTransform::anchored_);
    t.Field("sizeDelta", &RectTransform::sizeDelta);
  }

  void Awake() override;

  // The pivot's position relative to the anchors' reference point, in the parent's units.
  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(Vec2 p);
  // The same with the Transform's local z.
  Vec3 anchoredPosition3D() const;
  void SetAnchoredPosition3D(Vec3 p);
  // Both anchors at once, and a size through the size delta for the current anchors.
  void SetAnchors(Vec2 min, Vec2 max) { anchorMin = min, anchorMax = max; }
  void SetSize(Vec2 size);

  // The rectangle in local units relative to the pivot, as of the last layout.
  const Rect& rect() const { return rect_; }
  Vec2 size() const { return rect_.size; }
  // Screen-pixel corners: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vec3 out[4]) const;
  // The screen-pixel box around the world corners.
  Rect worldRect() const;
  // Whether a screen point falls inside the (possibly scaled or turned) rectangle.
  bool ContainsScreenPoint(Vec2 screen) const;
  // A screen point in local units relative to the pivot.
  Vec2 ScreenToLocal(Vec2 screen) const;

  // Places the element inside its parent's rectangle (the parent's local units, relative to
  // the parent's pivot) and writes the Transform. The layout pass calls it each frame.
  void Layout(const Rect& parentRect);
  // The canvas root: a rectangle from the origin, with nothing above it to anchor to.
  void LayoutAsRoot(Vec2 size);
  bool laidOut() const { return laidOut_; }

 private:
  void WriteLocal(Vec2 xy);

  Vec2 anchored_{0, 0};
  Vec2 anchorRef_{0, 0};   // where an anchored position of zero puts the pivot
  Vec3 written_{0, 0, 0};  // the local position as this rectangle last left it
  bool tracking_ = false;  // written_ is meaningful
  bool laidOut_ = false;
  Rect rect_;
};

}  // namespace hx
