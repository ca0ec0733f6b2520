// Rectangle layout maths. Everything is in the parent's local units until the Transform
// turns it into screen pixels; the Transform's local position is the pivot's place relative
// to the parent's pivot.
#include "engine/ui/RectTransform.h"

#include "engine/core/Transform.h"

namespace hx {

void RectTransform::Awake() {
  // Whatever moves the Transform from here on is a placement the first layout must keep.
  written_ = transform().localPosition();
  tracking_ = true;
}

Vec2 RectTransform::anchoredPosition() const {
  const Vec2 local(transform().localPosition());
  if (laidOut_ && local != Vec2(written_)) return local - anchorRef_;
  return anchored_;
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
  anchored_ = p;
  if (laidOut_) {
    WriteLocal(anchorRef_ + p);
  } else {
    // Not placed yet: this write is newer than any earlier move of the Transform.
    written_ = transform().localPosition();
    tracking_ = true;
  }
}

Vec3 RectTransform::anchoredPosition3D() const { return Vec3(anchoredPosition(), transform().localPosition().z); }

void RectTransform::SetAnchoredPosition3D(Vec3 p) {
  Vec3 local = transform().localPosition();
  if (local.z != p.z) {
    local.z = p.z;
    transform().SetLocalPosition(local);
    written_.z = p.z;
  }
  SetAnchoredPosition(Vec2(p));
}

void RectTransform::SetSize(Vec2 size) {
  // The anchors' span is only known after a layout; before it, the anchors are taken to meet.
  Vec2 span = laidOut_ ? rect_.size - sizeDelta : Vec2(0);
  sizeDelta = size - span;
}

void RectTransform::WriteLocal(Vec2 xy) {
  Vec3 local = transform().localPosition();
  Vec3 want(xy, local.z);
  if (want != local) transform().SetLocalPosition(want);
  written_ = want;
  tracking_ = true;
}

void RectTransform::Layout(const Rect& parent) {
  const Vec3 local = transform().localPosition();
  const bool moved = tracking_ && Vec2(local) != Vec2(written_);
  const Vec2 lo = parent.min + anchorMin * parent.size;
  const Vec2 hi = parent.min + anchorMax * parent.size;
  const Vec2 size = (hi - lo) + sizeDelta;
  const Vec2 ref = lo + (hi - lo) * pivot;
  if (moved) anchored_ = Vec2(local) - ref;
  anchorRef_ = ref;
  rect_ = Rect{-pivot * size, size};
  laidOut_ = true;
  WriteLocal(ref + anchored_);
}

void RectTransform::LayoutAsRoot(Vec2 size) {
  pivot = Vec2(0);
  anchorMin = anchorMax = Vec2(0);
  sizeDelta = size;
  anchored_ = Vec2(0);
  anchorRef_ = Vec2(0);
  rect_ = Rect{Vec2(0), size};
  laidOut_ = true;
  WriteLocal(Vec2(0));
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
  const Mat4& m = transform().localToWorldMatrix();
  const Vec2 a = rect_.min, b = rect_.max();
  out[0] = Vec3(m * Vec4(a.x, a.y, 0, 1));
  out[1] = Vec3(m * Vec4(a.x, b.y, 0, 1));
  out[2] = Vec3(m * Vec4(b.x, b.y, 0, 1));
  out[3] = Vec3(m * Vec4(b.x, a.y, 0, 1));
}

Rect RectTransform::worldRect() const {
  Vec3 c[4];
  GetWorldCorners(c);
  Vec2 lo(c[0]), hi(c[0]);
  for (int i = 1; i < 4; ++i) {
    lo = glm::min(lo, Vec2(c[i]));
    hi = glm::max(hi, Vec2(c[i]));
  }
  return Rect::FromMinMax(lo, hi);
}

Vec2 RectTransform::ScreenToLocal(Vec2 screen) const {
  // The UI lives in the z = 0 plane of its canvas; only x and y of the inverse matter.
  const Mat4& m = transform().localToWorldMatrix();
  const glm::mat2 a{Vec2(m[0]), Vec2(m[1])};
  float det = glm::determinant(a);
  if (std::abs(det) < 1e-12f) return Vec2(1e30f);  // collapsed to a line: nothing is inside
  return glm::inverse(a) * (screen - Vec2(m[3]));
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const { return rect_.Contains(ScreenToLocal(screen)); }

}  // namespace hx
