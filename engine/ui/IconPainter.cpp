// Distance-field shapes and coverage compositing. Coverage is 0.5 - distance clamped to
// [0, 1], a box filter one pixel wide across the edge: crisp at any size the icons are
// baked at, with no supersampling.
#include "engine/ui/IconPainter.h"

#include <algorithm>
#include <cmath>

namespace hx {

// Paints icons on the CPU from shapes, which are functions giving a signed distance in pixels,
// negative inside. The fill methods sample a shape at each pixel's centre, turn the distance into
// coverage and composite the colour over what is already there, so later fills cover earlier ones.
// Pixels stay premultiplied by alpha until CopyInto divides it out and writes bytes. Shapes hold
// their data by value, so they can be nested and outlive the arguments they were built from.
Color Rgb(unsigned hex, float alpha) {
  Color c = math::FromHex(hex);
  c.a = alpha;
  return c;
}

IconPainter::IconPainter(int width, int height)
    : width_(width), height_(height), premul_(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0.0f) {}

void IconPainter::Composite(int x, int y, Color c, float coverage) {
  const float a = c.a * coverage;
  if (a <= 0) return;
  // No bounds check here: x and y must lie inside the image, as the fill loops ensure.
  float* p = &premul_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  // Alpha 0.5 over an opaque pixel keeps half of the old colour and ends at 0.5 + 1 * 0.5 = 1.
  const float keep = 1 - a;
  p[0] = c.r * a + p[0] * keep;
  p[1] = c.g * a + p[1] * keep;
  p[2] = c.b * a + p[2] * keep;
  p[3] = a + p[3] * keep;
}

void IconPainter::Fill(const Shape& shape, Color color) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const float d = shape(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
      Composite(x, y, color, std::clamp(0.5f - d, 0.0f, 1.0f));
    }
}

void IconPainter::Fill(const Shape& shape, const std::function<Color(Vec2)>& color) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      const float cov = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
      // The colour function is called only for pixels the shape touches.
      if (cov > 0) Composite(x, y, color(p), cov);
    }
}

void IconPainter::FillOutlined(const Shape& shape, Color fill, Color outline, float width) {
  // The grown shape goes down first and also lies under the fill, so the fill's soft edge blends
  // into the outline, and a translucent fill shows it through.
  Fill(Grow(shape, width), outline);
  Fill(shape, fill);
}

void IconPainter::FillSoft(const Shape& shape, Color color, float softness) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const float d = shape(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
      // Full strength inside the shape, fading to nothing at `softness` pixels outside; the cubic
      // smooths both ends. Halfway out, t is 0.5 and so is the coverage.
      const float t = std::clamp(1.0f - d / softness, 0.0f, 1.0f);
      Composite(x, y, color, t * t * (3 - 2 * t));
    }
}

void IconPainter::CopyInto(std::vector<uint8_t>& rgba, int imageWidth, int ox, int oy) const {
  auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const float* p = &premul_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
      uint8_t* q =
          &rgba[(static_cast<size_t>(oy + y) * static_cast<size_t>(imageWidth) + static_cast<size_t>(ox + x)) * 4];
      const float a = p[3];
      // Avoids dividing by zero alpha. The target is overwritten, not blended, so untouched pixels
      // clear what was there.
      if (a <= 0) {
        q[0] = q[1] = q[2] = q[3] = 0;
        continue;
      }
      q[0] = byte(p[0] / a);
      q[1] = byte(p[1] / a);
      q[2] = byte(p[2] / a);
      q[3] = byte(a);
    }
}

IconPainter::Shape IconPainter::Circle(Vec2 c, float r) {
  return [c, r](Vec2 p) { return glm::length(p - c) - r; };
}

IconPainter::Shape IconPainter::Ellipse(Vec2 c, Vec2 radii) {
  // Scaled-circle distance, corrected by the gradient: close enough for an anti-aliased edge.
  return [c, radii](Vec2 p) {
    const Vec2 q = (p - c) / radii;
    const float k = glm::length(q);
    // At the centre the gradient has no direction, so the distance to the nearest side is returned
    // directly.
    if (k < 1e-6f) return -std::min(radii.x, radii.y);
    const Vec2 grad = q / (radii * k);
    return (k - 1) / glm::length(grad);
  };
}

IconPainter::Shape IconPainter::Box(Vec2 lo, Vec2 hi, float r) {
  const Vec2 c = (lo + hi) * 0.5f;
  const Vec2 half = (hi - lo) * 0.5f;
  // A radius over half the shorter side is cut down to it, which turns the box into a pill.
  r = std::min(r, std::min(half.x, half.y));
  return [c, half, r](Vec2 p) {
    // Measures against a box shrunk by r, then takes r off again to round the corners; the min
    // term supplies the negative distance inside.
    const Vec2 q = glm::abs(p - c) - half + Vec2(r);
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
  };
}

namespace {
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 pa = p - a, ba = b - a;
  const float len2 = glm::dot(ba, ba);
  // Clamping keeps the nearest point between the ends, and a zero-length segment is treated as a
  // point.
  const float h = len2 > 0 ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(pa - ba * h);
}
}  // namespace

IconPainter::Shape IconPainter::Capsule(Vec2 a, Vec2 b, float r) {
  return [a, b, r](Vec2 p) { return SegmentDistance(p, a, b) - r; };
}

IconPainter::Shape IconPainter::Stroke(std::vector<Vec2> pts, float r) {
  return [pts = std::move(pts), r](Vec2 p) {
    float d = 1e30f;
    // With fewer than two points the loop never runs, and the huge distance left in d paints
    // nothing.
    for (size_t i = 0; i + 1 < pts.size(); ++i) d = std::min(d, SegmentDistance(p, pts[i], pts[i + 1]));
    return d - r;
  };
}

IconPainter::Shape IconPainter::Polygon(std::vector<Vec2> v) {
  // Exact distance to the nearest edge, signed by the even-odd crossing rule.
  return [v = std::move(v)](Vec2 p) {
    const size_t n = v.size();
    if (n < 3) return 1e30f;
    // d holds squared distances until the return, which saves a root for each edge.
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
      const Vec2 e = v[j] - v[i];
      const Vec2 w = p - v[i];
      const Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
      d = std::min(d, glm::dot(b, b));
      const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
      // Each edge crossed flips the sign, so an odd number of crossings leaves it negative,
      // meaning inside.
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
  };
}

IconPainter::Shape IconPainter::Ring(Vec2 c, float r, float half) {
  // `half` is half the band's thickness: r 10 and half 2 cover radii 8 to 12.
  return [c, r, half](Vec2 p) { return std::abs(glm::length(p - c) - r) - half; };
}

IconPainter::Shape IconPainter::Star(Vec2 c, float outer, float inner, int points) {
  std::vector<Vec2> v;
  for (int i = 0; i < points * 2; ++i) {
    // Steps of pi / points take the 2 * points alternating corners once round, starting with an
    // outer one towards negative y.
    const float a = math::kPi * static_cast<float>(i) / static_cast<float>(points);
    const float r = i % 2 == 0 ? outer : inner;
    v.push_back(c + Vec2(std::sin(a), -std::cos(a)) * r);
  }
  return Polygon(std::move(v));
}

IconPainter::Shape IconPainter::Heart(Vec2 c, float s) {
  // Two lobes and a point below them.
  Shape lobes = Union(Circle(c + Vec2(-0.5f, -0.25f) * s, 0.55f * s), Circle(c + Vec2(0.5f, -0.25f) * s, 0.55f * s));
  // The triangle's flat edge lies within the height of the lobes, so the union leaves no seam.
  Shape point = Polygon({c + Vec2(-1.0f, 0.02f) * s, c + Vec2(1.0f, 0.02f) * s, c + Vec2(0, 1.05f) * s});
  return Union(lobes, point);
}

IconPainter::Shape IconPainter::Grow(Shape s, float by) {
  return [s = std::move(s), by](Vec2 p) { return s(p) - by; };
}

IconPainter::Shape IconPainter::Union(Shape a, Shape b) {
  return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::min(a(p), b(p)); };
}

IconPainter::Shape IconPainter::Intersect(Shape a, Shape b) {
  return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a(p), b(p)); };
}

IconPainter::Shape IconPainter::Subtract(Shape a, Shape b) {
  // Negating b swaps its inside and outside, so the maximum keeps only what is in a and not in b.
  return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a(p), -b(p)); };
}

}  // namespace hx
