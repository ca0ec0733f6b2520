// Scroll view motion. Coasting multiplies the velocity by rate^dt each frame, so the
// deceleration does not depend on the frame rate; springing back is a critically damped
// spring toward the nearest in-bounds position, so it settles without bouncing.
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace hx {

namespace {

// Moves a content strip from two sides: pointer events place it directly during a drag, and Tick
// moves it the rest of the time. Both ask Offset, which rests on Bounds, how far a position lies
// outside the window, and both write through SetContentPosition. While a drag lasts, Tick only
// measures the content's speed, and that velocity is what it coasts on after the release.
EnabledList<ScrollView>& List() {
  static EnabledList<ScrollView> list;
  return list;
}

// Resistance to pulling past an end: the content follows less and less, never more than
// the window's size beyond it.
float RubberDelta(float over, float viewSize) {
  // Pulling 100 units past the end of a 200-unit window gives (1 - 1 / 1.275) * 200, about 43
  // units of travel.
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::abs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

// Critically damped spring from `current` toward `target` over about `smoothTime` seconds.
float SpringTo(float current, float target, float& velocity, float smoothTime, float dt) {
  // The floor keeps omega finite when the elasticity is zero.
  smoothTime = std::max(1e-4f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  if ((target - current > 0) == (out > target)) {  // never past the target
    out = target;
    velocity = 0;
  }
  return out;
}

}  // namespace

const std::vector<ScrollView*>& ScrollView::Enabled() { return List().items(); }

void ScrollView::OnEnable() { List().Add(this, enabled_); }

void ScrollView::OnDisable() {
  // A disabled view may never see the release, so the drag is ended here and its begin event still
  // gets an end. Listeners run before the flags are cleared, so dragging() is still true for them.
  List().Remove(enabled_);
  velocity_ = Vec2(0);
  if (dragging_) onEndDrag.Raise();
  dragging_ = pressed_ = false;
  pointer_ = -1;
  havePrev_ = false;
}

Vec2 ScrollView::PointerLocal(Vec2 screen) const {
  auto* rt = GetComponent<RectTransform>();
  return rt ? rt->ScreenToLocal(screen) : screen;
}

bool ScrollView::Bounds(Rect& view, Rect& box) const {
  auto* rt = GetComponent<RectTransform>();
  RectTransform* c = content.Get();
  if (!rt || !c || !rt->laidOut() || !c->laidOut()) return false;  // no rectangles yet
  view = rt->rect();
  Vec3 corners[4];
  c->GetWorldCorners(corners);
  Vec2 lo(1e30f), hi(-1e30f);
  // Going through world corners takes the content's own scale and rotation into account; the
  // result is the upright box around it.
  for (const Vec3& w : corners) {
    const Vec2 p = rt->ScreenToLocal(Vec2(w));
    lo = glm::min(lo, p), hi = glm::max(hi, p);
  }
  // Content smaller than the window rests against the side its pivot says.
  for (int a = 0; a < 2; ++a) {
    // A 200-unit strip in a 300-unit window has an excess of 100; with pivot x at 0 it all goes on
    // the right, so the strip's left edge rests on the window's left edge.
    const float excess = view.size[a] - (hi[a] - lo[a]);
    if (excess > 0) {
      lo[a] -= excess * c->pivot[a];
      hi[a] += excess * (1 - c->pivot[a]);
    }
  }
  box = Rect::FromMinMax(lo, hi);
  return true;
}

Vec2 ScrollView::Offset(Vec2 delta) const {
  Vec2 off(0);
  if (movementType == ScrollMovement::Unrestricted) return off;
  Rect view, box;
  if (!Bounds(view, box)) return off;
  const Vec2 lo = box.min + delta, hi = box.max() + delta;
  for (int a = 0; a < 2; ++a) {
    if (a == 0 ? !horizontal : !vertical) continue;
    // The correction that brings the box back once moved by delta: in a window from 0 to 300, a
    // box starting at 20 gives -20, and one ending at 250 gives 50. Bounds has padded the box to
    // at least the window's size, so the two cases do not compete.
    if (lo[a] > view.min[a]) off[a] = view.min[a] - lo[a];
    else if (hi[a] < view.max()[a]) off[a] = view.max()[a] - hi[a];
  }
  return off;
}

// Offset is the way back in, so its negative is how far out the content lies.
Vec2 ScrollView::OutOfBounds() const { return -Offset(Vec2(0)); }

void ScrollView::SetContentPosition(Vec2 p) {
  RectTransform* c = content.Get();
  if (!c) return;
  const Vec2 now = c->anchoredPosition();
  if (!horizontal) p.x = now.x;
  if (!vertical) p.y = now.y;
  if (p != now) c->SetAnchoredPosition(p);
}

void ScrollView::Tick(float dt) {
  RectTransform* c = content.Get();
  // A zero dt must stop here, because the speed measurement below divides by it.
  if (!c || dt <= 0) return;
  if (!horizontal) velocity_.x = 0;
  if (!vertical) velocity_.y = 0;
  const Vec2 offset = Offset(Vec2(0));
  if (!dragging_ && (offset != Vec2(0) || velocity_ != Vec2(0))) {
    const Vec2 start = c->anchoredPosition();
    Vec2 pos = start;
    for (int a = 0; a < 2; ++a) {
      if (movementType == ScrollMovement::Elastic && offset[a] != 0) {
        float speed = velocity_[a];
        pos[a] = SpringTo(pos[a], pos[a] + offset[a], speed, elasticity, dt);
        velocity_[a] = std::abs(speed) < 1 ? 0 : speed;
      } else if (inertia) {
        // At 0.135 and 60 frames a second this keeps about 0.967 per frame, so 1000 units per
        // second falls to 135 after a second.
        velocity_[a] *= std::pow(decelerationRate, dt);
        // Decay alone would only creep toward zero; the cutoff lets the content come to rest.
        if (std::abs(velocity_[a]) < 1) velocity_[a] = 0;
        pos[a] += velocity_[a] * dt;
      } else {
        velocity_[a] = 0;
      }
    }
    // The content has not been moved yet, so the step is passed as a delta from where it still
    // stands.
    if (movementType == ScrollMovement::Clamped) pos += Offset(pos - start);
    SetContentPosition(pos);
  }
  const Vec2 now = c->anchoredPosition();
  if (dragging_ && inertia && havePrev_) {
    const Vec2 measured = (now - prevPosition_) / dt;
    // Smooths the measured speed, with a weight of 1/6 at 60 frames a second, so one uneven frame
    // does not decide the throw.
    velocity_ = glm::mix(velocity_, measured, std::min(1.0f, dt * 10));
  }
  prevPosition_ = now;
  havePrev_ = true;
}

void ScrollView::OnPointerPressed(const PointerEventData& e) {
  if (pointer_ >= 0) return;  // one finger drives it at a time
  pointer_ = e.pointerId;
  pressed_ = true;
  velocity_ = Vec2(0);
}

void ScrollView::OnPointerDragged(const PointerEventData& e) {
  if (!pressed_ || e.pointerId != pointer_ || !content) return;
  if (!dragging_) {
    dragging_ = true;
    // Starts from where the pointer was before this event, so the first movement is not lost.
    pointerStart_ = PointerLocal(e.position - e.delta);
    contentStart_ = content->anchoredPosition();
    onBeginDrag.Raise();
  }
  // Measured from the drag's start rather than summed per event, so resistance at an end never
  // builds up as drift.
  Vec2 pos = contentStart_ + (PointerLocal(e.position) - pointerStart_);
  const Vec2 offset = Offset(pos - content->anchoredPosition());
  // This puts the content exactly on the edge; the elastic case then subtracts the resisted part
  // of the same offset, which moves it back outward.
  if (movementType != ScrollMovement::Unrestricted) pos += offset;
  if (movementType == ScrollMovement::Elastic) {
    Rect view, box;
    if (Bounds(view, box))
      for (int a = 0; a < 2; ++a)
        if (offset[a] != 0) pos[a] -= RubberDelta(offset[a], view.size[a]);
  }
  SetContentPosition(pos);
}

void ScrollView::OnPointerReleased(const PointerEventData& e) {
  if (e.pointerId != pointer_) return;
  pointer_ = -1;
  pressed_ = false;
  if (dragging_) {
    // Cleared before the event, so listeners already see the drag as over.
    dragging_ = false;
    onEndDrag.Raise();
  }
}

}  // namespace hx
