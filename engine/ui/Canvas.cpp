// Canvas scaling and the list of live canvases the UI system walks.
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace hx {

namespace {
// LayoutRoot takes its scale from ScaleFor and sizes the RectTransform that Awake ensures, while
// OnEnable and OnDisable keep the canvas in one shared list through its own slot.
EnabledList<Canvas>& List() {
  static EnabledList<Canvas> list;
  return list;
}
}  // namespace

const std::vector<Canvas*>& Canvas::Enabled() { return List().items(); }

float Canvas::ScaleFor(Vec2 screen) const {
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
  // Logarithms need positive ratios; falling back to 1 also keeps LayoutRoot's division by the
  // scale valid.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  const float t = math::Clamp01(matchWidthOrHeight);
  const float w = std::log2(screen.x / referenceResolution.x);
  const float h = std::log2(screen.y / referenceResolution.y);
  // Against 1080x1920, a 2160x1920 screen gives w = 1 and h = 0, so a match of 0.5 yields
  // exp2(0.5), about 1.41.
  return std::exp2(w + (h - w) * t);
}

void Canvas::LayoutRoot(Vec2 screen) {
  scale_ = ScaleFor(screen);
  Transform& t = transform();
  const Vec3 s(scale_, scale_, 1);
  if (t.localScale() != s) t.SetLocalScale(s);
  if (t.localRotation() != math::Identity()) t.SetLocalRotation(math::Identity());
  // Back to canvas units: 2160 pixels at scale 2 are 1080 units.
  if (auto* rt = GetComponent<RectTransform>()) rt->LayoutAsRoot(screen / scale_);
}

void Canvas::Awake() {
  if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() { List().Add(this, enabled_); }

void Canvas::OnDisable() { List().Remove(enabled_); }

}  // namespace hx
