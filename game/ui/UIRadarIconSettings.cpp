// UIRadarIconSettings: the inner area, the border placement and the pointer.
#include "game/ui/UIRadarIconSettings.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "game/ui/LineIntersection.h"

namespace hexpress {

namespace {
constexpr float kSideMargin = 15;         // pixels kept free at the left and right edges
constexpr float kTopBottomMargin = 160;   // pixels kept free at the top and bottom edges

// The size of a rectangle that may not have been laid out yet: a new icon is enabled inside
// the call that creates it, before any layout, when its size is still its size delta.
hx::Vec2 RectSize(const hx::RectTransform& rect) { return rect.laidOut() ? rect.size() : rect.sizeDelta; }

// A point behind the camera projects mirrored through the screen's centre `c`, and may even
// land on the screen. Mirror it back and push it well past the border, so the icon goes to
// the edge on the side the point really lies on.
hx::Vec2 FromBehindCamera(hx::Vec2 mirrored, hx::Vec2 c) {
  hx::Vec2 away = hx::math::SafeNormalize(c - mirrored);
  if (away == hx::Vec2(0)) away = hx::Vec2(0, -1);  // straight behind: below the screen
  return c + away * (c.x + c.y) * 4.0f;
}
}  // namespace

void UIRadarIconSettings::SetTarget(hx::Transform* target) {
  if (_target.Get() != target) _target = target;
}

void UIRadarIconSettings::SetIconText(const std::string& richText) {
  if (hx::Label* label = iconText.Get()) label->text = richText;
}

void UIRadarIconSettings::GlobalVisibility(bool value) {
  if (hx::GameObject* vis = globalVisNode.Get()) vis->SetActive(value);
}

void UIRadarIconSettings::OnEnable() {
  _camera = hx::Camera::main();
  UIIconOffset = 1;
  hx::Vec2 size(0);
  if (hx::RectTransform* rect = rectTransform.Get())
    size = RectSize(*rect);
  else
    hx::LogError("UIRadarIconSettings. " + gameObject().name() + " has no rectangle; margins without its size.");
  const float W = static_cast<float>(hx::Screen::width()), H = static_cast<float>(hx::Screen::height());
  _minX = kSideMargin + size.x / 2;
  _maxX = W - size.x / 2 - kSideMargin;
  _minY = kTopBottomMargin + size.y / 2;
  _maxY = H - size.y / 2 - kTopBottomMargin;
}

void UIRadarIconSettings::Follow() {
  hx::Transform* target = _target.Get();
  hx::Camera* camera = _camera.Get();
  if (!camera) camera = (_camera = hx::Camera::main()).Get();  // the camera may come after the icon
  if (!target || !camera) return;

  const float W = static_cast<float>(hx::Screen::width()), H = static_cast<float>(hx::Screen::height());
  const hx::Vec2 c(W / 2, H / 2);
  const hx::Vec3 projected = camera->WorldToScreenPoint(target->position() + hx::Vec3(0, UIIconOffset, 0));
  const hx::Vec2 p = projected.z < 0 ? FromBehindCamera(hx::Vec2(projected), c) : hx::Vec2(projected);

  const bool inside = IsBetweenInclusive(p.x, _minX, _maxX) && IsBetweenInclusive(p.y, _minY, _maxY);
  // Kept in step even while the whole icon is hidden, so it never shows a stale frame.
  if (hx::GameObject* sprites = spritesVisNode.Get(); sprites && sprites->activeSelf() == inside)
    sprites->SetActive(!inside);

  constexpr float t = LineIntersection::kTolerance;
  hx::Vec2 q;
  if (!LineIntersection::FindIntersection(c, p, W, 0, W, H, true, q, t) &&
      !LineIntersection::FindIntersection(c, p, 0, 0, 0, H, true, q, t) &&
      !LineIntersection::FindIntersection(c, p, 0, 0, W, 0, true, q, t) &&
      !LineIntersection::FindIntersection(c, p, 0, H, W, H, true, q, t))
    q = p;
  q.x = hx::math::Clamp(q.x, _minX, _maxX);
  q.y = hx::math::Clamp(q.y, _minY, _maxY);
  transform().SetPosition({q.x, q.y, 0});

  if (hx::GameObject* arrow = pointer.Get()) {
    const hx::Vec2 d = hx::math::SafeNormalize(p - q);
    const float degrees = std::atan2(d.y, d.x) * hx::math::kRad2Deg - 90;
    arrow->transform().SetRotation(hx::math::FromEuler({0, 0, degrees}));
  }
}

void RegisterRadarIconTypes() { hx::TypeRegistry::Register<UIRadarIconSettings>(); }

}  // namespace hexpress
