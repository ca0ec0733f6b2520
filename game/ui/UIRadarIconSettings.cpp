// UIRadarIconSettings: the inner area, the border placement and the pointer.
#include "game/ui/UIRadarIconSettings.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "game/ui/LineIntersection.h"

namespace hexpress {

namespace {
constexpr float kSideMargin = 15;        // reference units kept free at the left and right edges
constexpr float kTopBottomMargin = 160;  // reference units kept free at the top and bottom edges
constexpr float kSpacing = 1.08f;        // icons at the border keep this many diameters apart
constexpr int kSeparationPasses = 6;

hx::EnabledList<UIRadarIconSettings>& List() {
  static hx::EnabledList<UIRadarIconSettings> all(hx::EnabledList<UIRadarIconSettings>::Order::Unordered);
  return all;
}
const std::vector<UIRadarIconSettings*>& Registry() { return List().items(); }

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

float UIRadarIconSettings::CanvasScale() const {
  const hx::Canvas* canvas = GetComponentInParent<hx::Canvas>();
  if (!canvas) return 1;
  const float s = canvas->ScaleFor({static_cast<float>(hx::Screen::width()), static_cast<float>(hx::Screen::height())});
  return s > 0 ? s : 1;
}

void UIRadarIconSettings::OnEnable() {
  _camera = hx::Camera::main();
  UIIconOffset = 1;
  hx::Vec2 size(0);
  if (hx::RectTransform* rect = rectTransform.Get()) size = RectSize(*rect);
  else hx::LogError("UIRadarIconSettings. " + gameObject().name() + " has no rectangle; margins without its size.");
  // The icon's size and the margins are both reference units; the screen is in pixels.
  const float k = CanvasScale();
  const float W = static_cast<float>(hx::Screen::width()), H = static_cast<float>(hx::Screen::height());
  _minX = (kSideMargin + size.x / 2) * k;
  _maxX = W - (size.x / 2 + kSideMargin) * k;
  _minY = (kTopBottomMargin + size.y / 2) * k;
  _maxY = H - (size.y / 2 + kTopBottomMargin) * k;
  _radius = std::max(size.x, size.y) * 0.5f * k;
  List().Add(this, _enabled);
}

void UIRadarIconSettings::OnDisable() { List().Remove(_enabled); }

bool UIRadarIconSettings::Place() {
  hx::Transform* target = _target.Get();
  hx::Camera* camera = _camera.Get();
  if (!camera) camera = (_camera = hx::Camera::main()).Get();  // the camera may come after the icon
  if (!target || !camera) return false;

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
  _point = p;
  _placed = q;
  return true;
}

void UIRadarIconSettings::Write() {
  transform().SetPosition({_placed.x, _placed.y, 0});
  if (hx::GameObject* arrow = pointer.Get()) {
    const hx::Vec2 d = hx::math::SafeNormalize(_point - _placed);
    const float degrees = std::atan2(d.y, d.x) * hx::math::kRad2Deg - 90;
    arrow->transform().SetRotation(hx::math::FromEuler({0, 0, degrees}));
  }
}

bool UIRadarIconSettings::AtBorder() const {
  const hx::GameObject* vis = globalVisNode.Get();
  const hx::GameObject* sprites = spritesVisNode.Get();
  return vis && vis->activeInHierarchy() && sprites && sprites->activeSelf();
}

void UIRadarIconSettings::Follow() {
  if (Place()) Write();
}

void UIRadarIconSettings::Update() {
  // One pass a frame, by the first enabled icon, places every icon, so pushing apart sees
  // them all where they want to be.
  if (!Registry().empty() && Registry().front() == this) FollowAll();
}

void UIRadarIconSettings::FollowAll() {
  auto& all = Registry();
  // Icons shown at the border that overlap are pushed apart, half each, then held inside
  // their areas again; where two sit on the same spot they part along the border.
  for (int pass = 0; pass <= kSeparationPasses; ++pass) {
    if (pass == 0) {
      for (UIRadarIconSettings* icon : all) icon->_visible = icon->Place() && icon->AtBorder();
      continue;
    }
    bool moved = false;
    for (size_t i = 0; i < all.size(); ++i) {
      UIRadarIconSettings& a = *all[i];
      if (!a._visible) continue;
      for (size_t j = i + 1; j < all.size(); ++j) {
        UIRadarIconSettings& b = *all[j];
        if (!b._visible) continue;
        const float want = (a._radius + b._radius) * kSpacing;
        hx::Vec2 d = b._placed - a._placed;
        const float dist = hx::math::Length(d);
        if (dist >= want) continue;
        if (dist > 1e-3f) {
          d /= dist;
        } else {
          // The same spot: apart along the border they share (sideways on the top and bottom).
          const bool side = a._placed.x <= a._minX + 0.5f || a._placed.x >= a._maxX - 0.5f;
          d = side ? hx::Vec2(0, 1) : hx::Vec2(1, 0);
        }
        const hx::Vec2 push = d * ((want - dist) * 0.5f);
        a._placed -= push;
        b._placed += push;
        for (UIRadarIconSettings* icon : {&a, &b}) {
          icon->_placed.x = hx::math::Clamp(icon->_placed.x, icon->_minX, icon->_maxX);
          icon->_placed.y = hx::math::Clamp(icon->_placed.y, icon->_minY, icon->_maxY);
        }
        moved = true;
      }
    }
    if (!moved) break;
  }
  for (UIRadarIconSettings* icon : all)
    if (icon->_target && icon->_camera) icon->Write();
}

void RegisterRadarIconTypes() { hx::TypeRegistry::Register<UIRadarIconSettings>(); }

}  // namespace hexpress
