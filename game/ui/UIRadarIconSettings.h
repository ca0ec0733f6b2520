// UIRadarIconSettings: a HUD icon that tracks one place in the city (a receiver waiting for
// the carried parcel, the airport). While the tracked point is well inside the screen the
// icon sits on it with its sprites hidden; once the point leaves the inner area, the
// sprites show, the icon slides to the screen border on the line from the screen's centre
// toward the point, held inside fixed margins, and its pointer turns toward the point.
//
// The icon's owner creates it from the HUD's icon template under the HUD's radar canvas,
// sets its target and label, and alone decides when the icon as a whole shows
// (`globalVisNode`); the icon follows its target every frame either way. Positions are
// written in screen pixels (the canvas root maps its children's world x, y to pixels).
//
// The margins are in the canvas's reference units, like the icon's own size: on the
// 1080x1920 reference screen they are 15 at the sides and 160 at the top and bottom, and on
// a smaller window they shrink with the canvas, so icons sit near the border on any window.
// Icons at the border that would overlap (receivers in the same direction) are pushed apart
// along it, each pointer still turned toward its own target.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/EnabledList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteSet.h"  // Label declares a SpriteSet field; the type must be complete
#include "game/units/UnitPartners.h"

namespace hexpress {

class UIRadarIconSettings : public hx::Component, public RadarIconControl {
  HX_TYPE(UIRadarIconSettings, hx::Component)

 public:
  hx::Ref<hx::RectTransform> rectTransform;  // the icon's rectangle; its size sets the margins
  hx::Ref<hx::GameObject> globalVisNode;     // everything the icon shows; the owner toggles it
  hx::Ref<hx::GameObject> spritesVisNode;    // shown only while the target is off the inner area
  hx::Ref<hx::GameObject> pointer;           // points up the screen at rotation 0
  hx::Ref<hx::Label> iconText;               // the owner's inline sprite tag
  float UIIconOffset = 1;                    // world units above the target that are tracked

  static void Describe(auto& t) {
    t.Field("rectTransform", &UIRadarIconSettings::rectTransform);
    t.Field("globalVisNode", &UIRadarIconSettings::globalVisNode);
    t.Field("spritesVisNode", &UIRadarIconSettings::spritesVisNode);
    t.Field("pointer", &UIRadarIconSettings::pointer);
    t.Field("iconText", &UIRadarIconSettings::iconText);
  }

  hx::Transform* Target() const { return _target.Get(); }
  void SetTarget(hx::Transform* target) override;
  hx::Label* IconText() const { return iconText.Get(); }
  void SetIconText(const std::string& richText) override;
  hx::GameObject* GetGlobalVisNode() const override { return globalVisNode.Get(); }
  void GlobalVisibility(bool value);

  // The placement of this icon alone (no pushing apart from others).
  void Follow();
  // The placement of every enabled icon, pushed apart where they would overlap; the first
  // icon to update in a frame does it for all.
  static void FollowAll();
  static bool IsBetweenInclusive(float value, float bound1, float bound2) { return bound1 <= value && value <= bound2; }

  // The inner screen area, in pixels, as computed on enable.
  float GetMinX() const { return _minX; }
  float GetMaxX() const { return _maxX; }
  float GetMinY() const { return _minY; }
  float GetMaxY() const { return _maxY; }

  // Canvas units to screen pixels for the icon's canvas (1 without one).
  float CanvasScale() const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // Where the icon would go by itself: writes _point (the target's screen point) and
  // _placed (the border point held inside the inner area) and shows or hides the sprites.
  bool Place();
  void Write();
  bool AtBorder() const;
  hx::Ref<hx::Transform> _target;
  float _minX = 0, _maxX = 0, _minY = 0, _maxY = 0;
  float _radius = 0;  // half the icon's larger side, pixels
  hx::Ref<hx::Camera> _camera;
  hx::Vec2 _point{0}, _placed{0};
  bool _visible = false;  // shown at the border this frame
  hx::EnabledList<UIRadarIconSettings>::Slot _enabled;
};

// Registers the radar icon for scene data.
void RegisterRadarIconTypes();

}  // namespace hexpress
