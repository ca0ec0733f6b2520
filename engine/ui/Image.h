// Image: a sprite (an image file under the content root or an atlas sprite such as
// "icons:cash") drawn into the element's rectangle and tinted by its colour; no sprite draws
// a flat colour. It can be drawn sliced (corners kept, edges and centre stretched: rounded
// panels of any size), keep the sprite's aspect, and be partly filled: horizontally or
// vertically from one side (progress bars) or radially around the centre (timers).
#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace hx {

enum class FillMethod : int32_t { None, Horizontal, Vertical, Radial360 };
// Where the fill starts: Left/Right for horizontal, Bottom/Top for vertical, any for radial.
enum class FillOrigin : int32_t { Bottom, Right, Top, Left };

inline const EnumInfo& DescribeEnum(FillMethod*) {
  static const EnumInfo e{"FillMethod", {{"None", 0}, {"Horizontal", 1}, {"Vertical", 2}, {"Radial360", 3}}};
  return e;
}
inline const EnumInfo& DescribeEnum(FillOrigin*) {
  static const EnumInfo e{"FillOrigin", {{"Bottom", 0}, {"Right", 1}, {"Top", 2}, {"Left", 3}}};
  return e;
}

class Image : public Graphic {
  HX_TYPE(Image, Graphic)

 public:
  std::string sprite;  // a sprite reference (see SpriteLibrary); empty draws flat colour
  bool sliced = false;
  float pixelsPerUnit = 1;  // sprite pixels per canvas unit for the sliced border
  bool preserveAspect = false;
  FillMethod fillMethod = FillMethod::None;
  FillOrigin fillOrigin = FillOrigin::Left;
  bool fillClockwise = true;

  static void Describe(auto& t) {
    Graphic::Describe(t);
    t.Field("sprite", &Image::sprite);
    t.Field("sliced", &Image::sliced);
    t.Field("pixelsPerUnit", &Image::pixelsPerUnit);
    t.Field("preserveAspect", &Image::preserveAspect);
    t.Field("fillMethod", &Image::fillMethod);
    t.Field("fillOrigin", &Image::fillOrigin);
    t.Field("fillClockwise", &Image::fillClockwise);
    t.Field("fillAmount", &Image::fillAmount_);
  }

  // The part shown, in [0, 1].
  float fillAmount() const;
  void SetFillAmount(float amount);

  // A sprite given directly (a render of a model, a generated picture); it stays until
  // `sprite` names another one.
  void SetSprite(Sprite s);
  // The sprite that draws, resolving `sprite` if it changed.
  const Sprite& CurrentSprite();

  void Draw(const UiDrawContext& ctx) override;

 private:
  void DrawRadial(const UiDrawContext& ctx, const Rect& r, const Sprite& s, Color c);
  float fillAmount_ = 1;
  std::string resolvedRef_;
  Sprite resolved_;
  bool resolvedOnce_ = false;
};

}  // namespace hx
