// Graphic: the base of everything a canvas draws (images, raw images, labels). A graphic
// fills its RectTransform's rectangle; it has a colour, a tint that controls such as
// buttons set without touching that colour, and a raycast-target flag saying whether
// pointers can hit it. Drawing goes through a context that maps the element's local units
// to screen pixels once per element, so each quad costs a multiply-add.
#pragma once

#include <cstddef>

#include "engine/core/Component.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/UiTypes.h"

namespace hx {

class RectTransform;
class Texture;

struct UiDrawContext {
  const RectTransform* rect = nullptr;
  Vec2 origin{0, 0};  // screen position of the local origin (the pivot)
  Vec2 axisX{1, 0};   // screen pixels per local unit along local x
  Vec2 axisY{0, 1};
  bool axisAligned = true;  // neither turned nor skewed: quads stay quads
  ClipRect clip;
  float alpha = 1;          // from the canvas groups above
  bool greyed = false;      // on or under a disabled button: colours drawn as their grey
  float pixelsPerUnit = 1;  // screen pixels per local unit, for choosing font sizes

  Vec2 ToScreen(Vec2 local) const { return origin + axisX * local.x + axisY * local.y; }
  // Fills the mapping from a rectangle's world matrix.
  void SetMatrix(const Mat4& m);
};

class Graphic : public Component {
  HX_TYPE(Graphic, Component)

 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

  static void Describe(auto& t) {
    Component::Describe(t);
    t.Field("color", &Graphic::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
  }

  const Color& tint() const { return tint_; }
  void SetTint(Color tint) { tint_ = tint; }

  // Queues this graphic into the 2D pass.
  virtual void Draw(const UiDrawContext& /*ctx*/) {}

 protected:
  // colour * tint * the context's alpha; under a disabled button the colour's grey (its
  // luminance) instead of the colour.
  Color FinalColor(const UiDrawContext& ctx) const;
  // A quad given in local units; turned elements become two triangles.
  static void EmitQuad(const UiDrawContext& ctx, const Texture* texture, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi,
                       Color color);
  // Triangles given in local units (positions are mapped in place).
  static void EmitTriangles(const UiDrawContext& ctx, const Texture* texture, Vertex2D* vertices, size_t count);

 private:
  Color tint_{1, 1, 1, 1};
};

}  // namespace hx
