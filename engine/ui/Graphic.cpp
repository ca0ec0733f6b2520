// Local-to-screen mapping and quad emission shared by every graphic.
#include "engine/ui/Graphic.h"

#include <cmath>

namespace hx {

// Maps an element's local geometry to screen pixels and hands it to Draw2D with the context's clip
// rectangle. SetMatrix has to run before an emit call, because both emit methods read the origin
// and axes it stores.
void UiDrawContext::SetMatrix(const Mat4& m) {
  origin = Vec2(m[3]);
  axisX = Vec2(m[0]);
  axisY = Vec2(m[1]);
  axisAligned = axisX.y == 0 && axisY.x == 0;
  // The absolute value keeps the scale positive for a mirrored element: an axisY of (0, -2) gives
  // 2.
  pixelsPerUnit = std::abs(axisY.y) > 0 && axisAligned ? std::abs(axisY.y) : glm::length(axisY);
}

Color Graphic::FinalColor(const UiDrawContext& ctx) const {
  Color c{color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * ctx.alpha};
  // The grey is taken after the tint; alpha stays as it was, so fading still works.
  if (ctx.greyed) c.r = c.g = c.b = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
  return c;
}

void Graphic::EmitQuad(const UiDrawContext& ctx, const Texture* texture, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi,
                       Color color) {
  if (ctx.axisAligned) {
    Vec2 a = ctx.ToScreen(lo), b = ctx.ToScreen(hi);
    // A mirrored element (negative scale) keeps its picture mirrored.
    if (a.x > b.x) std::swap(a.x, b.x), std::swap(uvLo.x, uvHi.x);
    if (a.y > b.y) std::swap(a.y, b.y), std::swap(uvLo.y, uvHi.y);
    Draw2D::Quad(texture, a, b, uvLo, uvHi, color, ctx.clip);
    return;
  }
  Vertex2D v[6] = {
      {lo, uvLo, color}, {{hi.x, lo.y}, {uvHi.x, uvLo.y}, color}, {hi, uvHi, color}, {lo, uvLo, color},
      {hi, uvHi, color}, {{lo.x, hi.y}, {uvLo.x, uvHi.y}, color},
  };
  EmitTriangles(ctx, texture, v, 6);
}

void Graphic::EmitTriangles(const UiDrawContext& ctx, const Texture* texture, Vertex2D* vertices, size_t count) {
  // The caller's array holds screen positions afterwards, so passing it in again would map it
  // twice.
  for (size_t i = 0; i < count; ++i) vertices[i].position = ctx.ToScreen(vertices[i].position);
  Draw2D::Triangles(texture, vertices, count, ctx.clip);
}

}  // namespace hx
