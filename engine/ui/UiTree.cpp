// The layout-and-collect walk. Components are recognised by their declared type chain
// (pointer comparisons) rather than by casts, since every UI object is visited each frame.
#include "engine/ui/UiTree.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace hx {

namespace {

// Lays out the canvases of one scene and flattens their graphics into a list that serves both
// drawing and hit testing. Rebuild collects and sorts the outermost canvases, then Visit descends
// from each, handing every child a copy of the inherited state: parent rectangle, clip, alpha,
// blocking and greying. Hit and Draw only read the finished list. Its nodes hold raw pointers, so
// the list must be rebuilt after objects are destroyed and before it is used again.
enum class Role { Other, Rect, Graphic, Group, Layout, Mask, Button };

Role RoleOf(const Component& c) {
  static const TypeInfo* const rect = &RectTransform::StaticType();
  static const TypeInfo* const graphic = &Graphic::StaticType();
  static const TypeInfo* const group = &CanvasGroup::StaticType();
  static const TypeInfo* const layout = &LayoutGroup::StaticType();
  static const TypeInfo* const mask = &RectMask::StaticType();
  static const TypeInfo* const button = &Button::StaticType();
  // Climbs from the actual type to its bases, so a class derived from Graphic is still found as
  // one. The first match wins.
  for (const TypeInfo* t = &c.GetType(); t; t = t->base) {
    if (t == graphic) return Role::Graphic;
    if (t == rect) return Role::Rect;
    if (t == layout) return Role::Layout;
    if (t == group) return Role::Group;
    if (t == mask) return Role::Mask;
    if (t == button) return Role::Button;
  }
  return Role::Other;
}

bool IsNested(const Canvas& c) {
  Transform* p = c.transform().parent();
  // Such a canvas is reached by the walk from the canvas around it; starting from it as well would
  // list its graphics twice.
  return p && p->gameObject().GetComponent<RectTransform>() != nullptr;
}

}  // namespace

void UiTree::Rebuild(const Scene& scene, Vec2 screen) {
  nodes_.clear();
  canvases_.clear();
  for (Canvas* c : Canvas::Enabled())
    if (&c->gameObject().scene() == &scene && !IsNested(*c)) canvases_.push_back(c);
  // Stable by sort order, without the buffer std::stable_sort would allocate.
  for (size_t i = 1; i < canvases_.size(); ++i)
    for (size_t j = i; j > 0 && canvases_[j - 1]->sortOrder > canvases_[j]->sortOrder; --j)
      std::swap(canvases_[j - 1], canvases_[j]);
  // The strict comparison above never swaps equal orders: A(2), B(1), C(1) becomes B, C, A.
  for (Canvas* c : canvases_) {
    c->LayoutRoot(screen);
    State s;
    Visit(c->transform(), s, true);
  }
}

void UiTree::Visit(Transform& t, const State& s, bool root) {
  GameObject& go = t.gameObject();
  // Leaving here skips the whole subtree, which is then neither laid out nor listed.
  if (!go.activeInHierarchy()) return;
  RectTransform* rt = nullptr;
  LayoutGroup* layout = nullptr;
  const CanvasGroup* group = nullptr;
  const Button* button = nullptr;
  bool mask = false;
  for (const auto& c : go.components()) {
    if (c->destroying()) continue;
    switch (RoleOf(*c)) {
      case Role::Rect:
        if (!rt) rt = static_cast<RectTransform*>(c.get());
        break;
      case Role::Layout:
        if (!layout && c->isActiveAndEnabled()) layout = static_cast<LayoutGroup*>(c.get());
        break;
      case Role::Group:
        if (!group && c->isActiveAndEnabled()) group = static_cast<const CanvasGroup*>(c.get());
        break;
      case Role::Mask:
        mask = mask || c->isActiveAndEnabled();
        break;
      case Role::Button:
        if (!button && c->isActiveAndEnabled()) button = static_cast<const Button*>(c.get());
        break;
      default:
        break;
    }
  }
  if (!rt) return;  // not part of the interface, nor is anything below it
  // The root was already sized by LayoutRoot and has no parent rectangle to be laid out in.
  if (!root) rt->Layout(s.parentRect);

  // Changes go into a copy, so they reach this object's graphics and descendants but not its
  // siblings.
  State child = s;
  child.parentRect = rt->rect();
  if (group) {
    // Nested groups multiply: 0.5 inside 0.5 draws at 0.25.
    child.alpha *= group->alpha;
    child.blocks = child.blocks && group->blocksRaycasts;
  }
  // A button that cannot be pressed shows it: its face and everything on it drawn grey.
  if (button && !button->IsInteractable()) child.greyed = true;
  if (mask) {
    const Rect r = rt->worldRect();
    if (child.clipping) {
      // Nested masks intersect: x ranges 0 to 100 and 60 to 200 leave 60 to 100. With 150 to 200
      // instead, lo is 150 and hi is 100, so the branch is hidden, and the max below keeps the
      // clip's size from going negative.
      const Vec2 lo = glm::max(child.clip.min, r.min), hi = glm::min(child.clip.max(), r.max());
      child.hidden = child.hidden || lo.x >= hi.x || lo.y >= hi.y;
      child.clip = Rect::FromMinMax(lo, glm::max(lo, hi));
    } else {
      child.clip = r;
      child.hidden = child.hidden || r.size.x <= 0 || r.size.y <= 0;
    }
    child.clipping = true;
  }
  // Comes before the visit to the children, whose own layout then works from where the group put
  // them.
  if (layout) layout->PlaceChildren(rt->rect());

  // A hidden branch lists no graphics, but its children are still visited and laid out.
  if (!child.hidden) {
    const ClipRect clip = child.clipping
                              ? ClipRect{child.clip.min.x, child.clip.min.y, child.clip.size.x, child.clip.size.y}
                              : ClipRect{};
    for (const auto& c : go.components()) {
      if (c->destroying() || !c->isActiveAndEnabled() || RoleOf(*c) != Role::Graphic) continue;
      auto* g = static_cast<Graphic*>(c.get());
      nodes_.push_back({g, rt, clip, child.alpha, child.blocks && g->raycastTarget, child.greyed});
    }
  }
  for (Transform* kid : t.children()) Visit(*kid, child, false);
}

const UiNode* UiTree::Hit(Vec2 p) const {
  for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
    const UiNode& n = *it;
    if (!n.hittable) continue;
    // A clip with no width and no height means unclipped. An empty mask cannot be mistaken for
    // that, because Visit lists nothing under it.
    if (n.clip.width > 0 || n.clip.height > 0) {
      if (p.x < n.clip.x || p.y < n.clip.y || p.x > n.clip.x + n.clip.width || p.y > n.clip.y + n.clip.height) continue;
    }
    // The result points into nodes_ and holds only until the next Rebuild.
    if (n.rect->ContainsScreenPoint(p)) return &n;
  }
  return nullptr;
}

void UiTree::Draw() const {
  UiDrawContext ctx;
  for (const UiNode& n : nodes_) {
    // One context serves every node, so each per-node field has to be set again on every pass.
    ctx.rect = n.rect;
    ctx.SetMatrix(n.rect->transform().localToWorldMatrix());
    ctx.clip = n.clip;
    ctx.alpha = n.alpha;
    ctx.greyed = n.greyed;
    n.graphic->Draw(ctx);
  }
}

}  // namespace hx
