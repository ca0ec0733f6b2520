// Shared placement: a child is pinned by meeting anchors at the parent's lower-left corner,
// so its anchored position is simply its pivot's place from that corner.
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace hx {

const std::vector<RectTransform*>& LayoutGroup::Children() {
  children_.clear();
  for (Transform* t : transform().children()) {
    GameObject& go = t->gameObject();
    if (!go.activeSelf()) continue;
    if (auto* rt = go.GetComponent<RectTransform>()) children_.push_back(rt);
  }
  return children_;
}

Rect LayoutGroup::Inner(const Rect& r) const {
  const Vec2 lo = r.min + Vec2(padding.left, padding.bottom);
  const Vec2 hi = r.max() - Vec2(padding.right, padding.top);
  return Rect::FromMinMax(lo, glm::max(lo, hi));
}

void LayoutGroup::Place(RectTransform& child, Vec2 lowerLeft, Vec2 size, const Rect& parentRect) {
  child.anchorMin = child.anchorMax = Vec2(0);
  child.sizeDelta = size;
  child.SetAnchoredPosition(lowerLeft - parentRect.min + child.pivot * size);
}

}  // namespace hx
