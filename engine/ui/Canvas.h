// Canvas: the root of a screen-space user interface. Its object sits at the screen's
// bottom-left corner scaled by the canvas scale, so every element below it has world x, y in
// screen pixels while its own sizes stay in reference units: a HUD authored for 1080x1920
// looks the same on any portrait window. The scale follows the screen's width, its height
// or a blend of the two (logarithmic, so halfway between two doublings is a factor of
// sqrt 2), like a mature engine's canvas scaler.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnabledList.h"
#include "engine/ui/UiTypes.h"

namespace hx {

enum class CanvasScaleMode : int32_t { ConstantPixelSize, ScaleWithScreenSize };

inline const EnumInfo& DescribeEnum(CanvasScaleMode*) {
  static const EnumInfo e{"CanvasScaleMode", {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}}};
  return e;
}

class Canvas : public Component {
  HX_TYPE(Canvas, Component)

 public:
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0;  // 0 follows the width, 1 the height
  float scaleFactor = 1;         // the scale with ConstantPixelSize
  int32_t sortOrder = 0;         // canvases draw in increasing order; later ones are on top

  static void Describe(auto& t) {
    Component::Describe(t);
    t.Field("scaleMode", &Canvas::scaleMode);
    t.Field("referenceResolution", &Canvas::referenceResolution);
    t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    t.Field("scaleFactor", &Canvas::scaleFactor);
    t.Field("sortOrder", &Canvas::sortOrder);
  }

  // Screen pixels per canvas unit for a screen of this size.
  float ScaleFor(Vec2 screen) const;
  // As of the last layout.
  float scale() const { return scale_; }

  // Sizes, scales and places the root for the screen; the layout pass calls it.
  void LayoutRoot(Vec2 screen);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Enabled canvases on active objects, in the order they were enabled.
  static const std::vector<Canvas*>& Enabled();

 private:
  float scale_ = 1;
  EnabledList<Canvas>::Slot enabled_;
};

}  // namespace hx
