// Image geometry: simple, sliced (nine quads) and the partial fills. Straight fills clip the
// quads, so a sliced bar keeps its rounded start while it grows; the radial fill is a fan
// from the centre through the rectangle's corners.
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"

namespace hx {

namespace {

// Turns a sprite or flat colour into tinted quads or triangles for the UI. Draw settles the
// sprite, colour, rectangle and fill amount, in that order, and returns early when nothing would
// show. A partial radial fill goes to DrawRadial, which ignores slicing; the rest becomes one to
// nine quads, cut by ClipQuad for a partial straight fill. CurrentSprite caches the last lookup,
// and SetSprite writes into that same cache.
struct Quad {
  Vec2 lo, hi, uvLo, uvHi;
};

// Keeps the part of a quad between lo and hi on one axis, texture coordinates following.
bool ClipQuad(Quad& q, int axis, float lo, float hi) {
  // A quad from x 0 to 10 with u 0 to 1, clipped to 0 to 4, keeps u 0 to 0.4. Passing the a < b
  // test also means span is positive, so the divisions below hold.
  const float a = std::max(q.lo[axis], lo), b = std::min(q.hi[axis], hi);
  if (a >= b) return false;
  const float span = q.hi[axis] - q.lo[axis];
  const float du = q.uvHi[axis] - q.uvLo[axis];
  const float u0 = q.uvLo[axis] + du * (a - q.lo[axis]) / span;
  const float u1 = q.uvLo[axis] + du * (b - q.lo[axis]) / span;
  q.lo[axis] = a, q.hi[axis] = b, q.uvLo[axis] = u0, q.uvHi[axis] = u1;
  return true;
}

// Rectangle of the sprite's aspect, centred in r.
Rect FitAspect(const Rect& r, Vec2 spriteSize) {
  if (spriteSize.x <= 0 || spriteSize.y <= 0 || r.size.x <= 0 || r.size.y <= 0) return r;
  const float aspect = spriteSize.x / spriteSize.y;
  Vec2 size = r.size;
  // A 2:1 sprite in a 100 by 100 rectangle becomes 100 by 50.
  if (size.x / size.y > aspect) size.x = size.y * aspect;
  else size.y = size.x / aspect;
  return Rect{r.center() - size * 0.5f, size};
}

}  // namespace

// Clamps again on reading because Describe binds fillAmount_ directly, so a value can arrive
// without passing SetFillAmount. NaN counts as empty.
float Image::fillAmount() const { return math::Clamp01(std::isnan(fillAmount_) ? 0.0f : fillAmount_); }
void Image::SetFillAmount(float amount) { fillAmount_ = math::Clamp01(std::isnan(amount) ? 0.0f : amount); }

void Image::SetSprite(Sprite s) {
  resolved_ = std::move(s);
  // Recording the current reference makes CurrentSprite take this sprite as already resolved until
  // the `sprite` string differs.
  resolvedRef_ = sprite;
  resolvedOnce_ = true;
}

const Sprite& Image::CurrentSprite() {
  if (resolvedOnce_ && sprite == resolvedRef_) return resolved_;
  // Remembered before the lookup, so a name that isn't found is searched and logged once, not
  // every frame.
  resolvedRef_ = sprite;
  resolvedOnce_ = true;
  if (!sprite.empty() && !SpriteLibrary::Find(sprite, resolved_))
    LogError("Image " + gameObject().name() + ": no sprite " + sprite + "; drawing flat colour");
  if (sprite.empty()) resolved_ = Sprite{};
  return resolved_;
}

void Image::Draw(const UiDrawContext& ctx) {
  const Sprite& s = CurrentSprite();
  const Color c = FinalColor(ctx);
  if (c.a <= 0) return;
  Rect r = ctx.rect->rect();
  if (preserveAspect && s) r = FitAspect(r, s.size);
  if (r.size.x <= 0 || r.size.y <= 0) return;
  const float amount = fillMethod == FillMethod::None ? 1.0f : fillAmount();
  if (amount <= 0) return;
  if (fillMethod == FillMethod::Radial360 && amount < 1) {
    DrawRadial(ctx, r, s, c);
    return;
  }

  Quad quads[9];
  int n = 0;
  // Border order is left, bottom, right, top. This is the drawn size in canvas units; the texture
  // cuts below use the unscaled s.border.
  const Vec4 b = s.border / std::max(pixelsPerUnit, 1e-3f);
  if (sliced && s && (b.x > 0 || b.y > 0 || b.z > 0 || b.w > 0)) {
    // Borders shrink together when the rectangle is smaller than both of them.
    const float sx = std::min(1.0f, r.size.x / std::max(b.x + b.z, 1e-6f));
    // Borders of 30 and 30 in a length of 40 scale by 2/3 to 20 each; the middle band then shrinks
    // to nothing and the loop drops empty cells.
    const float sy = std::min(1.0f, r.size.y / std::max(b.y + b.w, 1e-6f));
    const float xs[4] = {r.min.x, r.min.x + b.x * sx, r.max().x - b.z * sx, r.max().x};
    const float ys[4] = {r.min.y, r.min.y + b.y * sy, r.max().y - b.w * sy, r.max().y};
    const Vec2 uvSize = s.uvMax - s.uvMin;
    const float us[4] = {s.uvMin.x, s.uvMin.x + uvSize.x * s.border.x / s.size.x,
                         s.uvMax.x - uvSize.x * s.border.z / s.size.x, s.uvMax.x};
    const float vs[4] = {s.uvMin.y, s.uvMin.y + uvSize.y * s.border.y / s.size.y,
                         s.uvMax.y - uvSize.y * s.border.w / s.size.y, s.uvMax.y};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i)
        if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
          quads[n++] = {{xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}};
  } else {
    quads[n++] = {r.min, r.max(), s ? s.uvMin : Vec2(0), s ? s.uvMax : Vec2(1)};
  }

  // Stays -1 when nothing is to be clipped.
  int axis = -1;
  float lo = 0, hi = 0;
  if (amount < 1 && (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical)) {
    axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    // Any origin that doesn't fit the axis counts as left or bottom, so the default Left fills a
    // vertical image upwards.
    const bool fromEnd = axis == 0 ? fillOrigin == FillOrigin::Right : fillOrigin == FillOrigin::Top;
    const float len = r.size[axis] * amount;
    lo = fromEnd ? r.max()[axis] - len : r.min[axis];
    hi = fromEnd ? r.max()[axis] : r.min[axis] + len;
  }
  const Texture* tex = s.texture.get();
  for (int i = 0; i < n; ++i) {
    Quad q = quads[i];
    if (axis >= 0 && !ClipQuad(q, axis, lo, hi)) continue;
    EmitQuad(ctx, tex, q.lo, q.hi, q.uvLo, q.uvHi, c);
  }
}

void Image::DrawRadial(const UiDrawContext& ctx, const Rect& r, const Sprite& s, Color c) {
  const Vec2 center = r.center(), half = r.size * 0.5f;
  const Vec2 uvLo = s ? s.uvMin : Vec2(0), uvHi = s ? s.uvMax : Vec2(1);
  auto edgePoint = [&](float angle) {
    const Vec2 d(std::cos(angle), std::sin(angle));
    // Distance along the ray to the vertical sides; ty is the same for the horizontal ones, and
    // the nearer is the edge. The huge value stands for a ray parallel to those sides. With half
    // size 50 by 20, 45 degrees meets the top at (20, 20) from the centre.
    const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
    const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
    return center + d * std::min(tx, ty);
  };
  auto vertex = [&](Vec2 p) {
    const Vec2 t = (p - r.min) / r.size;
    return Vertex2D{p, uvLo + (uvHi - uvLo) * t, c};
  };
  // Start angles in the usual maths sense (0 = right, counter-clockwise positive).
  static constexpr float kStart[] = {-0.5f * math::kPi, 0.0f, 0.5f * math::kPi, math::kPi};
  // The table follows FillOrigin's order, and the mask keeps the index inside it.
  const float start = kStart[static_cast<int>(fillOrigin) & 3];
  const float dir = fillClockwise ? -1.0f : 1.0f;
  const float sweep = 2 * math::kPi * fillAmount();

  // Corners passed on the way, in sweep order.
  float offsets[4];
  int nc = 0;
  for (Vec2 k : {Vec2(1, 1), Vec2(-1, 1), Vec2(-1, -1), Vec2(1, -1)}) {
    const float a = std::atan2(k.y * half.y, k.x * half.x);
    // Angle travelled from the start to this corner in the fill direction. From the top,
    // clockwise, a quarter of a square sweeps 90 degrees and passes the top-right corner at 45,
    // giving two triangles.
    float off = math::Repeat((a - start) * dir, 2 * math::kPi);
    if (off > 0 && off < sweep) offsets[nc++] = off;
  }
  // The corners are listed counter-clockwise from the top right, so another start or direction
  // puts their offsets out of order, and the fan would fold over itself.
  for (int i = 1; i < nc; ++i)  // at most four: an insertion sort
    for (int j = i; j > 0 && offsets[j - 1] > offsets[j]; --j) std::swap(offsets[j - 1], offsets[j]);
  // Start, up to four corners and end make six points, hence at most five triangles and the 15
  // vertices below.
  Vec2 pts[6];
  int np = 0;
  pts[np++] = edgePoint(start);
  for (int i = 0; i < nc; ++i) pts[np++] = edgePoint(start + dir * offsets[i]);
  pts[np++] = edgePoint(start + dir * sweep);

  Vertex2D v[15];
  size_t nv = 0;
  for (int i = 0; i + 1 < np; ++i) {
    v[nv++] = vertex(center);
    v[nv++] = vertex(pts[i]);
    v[nv++] = vertex(pts[i + 1]);
  }
  EmitTriangles(ctx, s.texture.get(), v, nv);
}

}  // namespace hx
