// GroundPaint: the lawn painter and the cities' pools.
#include "GroundPaint.h"

#include <algorithm>
#include <cmath>

namespace groundgen {
namespace {

uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

// A small deterministic stream of numbers for placing things.
class Dice {
 public:
  explicit Dice(uint32_t seed) : state_(Hash(seed ^ 0x9e3779b9U)) {}
  float Unit() {  // [0, 1)
    state_ = Hash(state_ + 0x6d2b79f5U);
    return float(state_ >> 8) / 16777216.0f;
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

 private:
  uint32_t state_;
};

float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
Rgb Mix(const Rgb& a, const Rgb& b, float t) {
  return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t};
}
Rgb Scale(const Rgb& a, float s) { return {a[0] * s, a[1] * s, a[2] * s}; }

// Value noise on a lattice of `cellsX` by `cellsY` cells over the texture, wrapping at its
// edges; 0..1.
float Noise(float u, float v, int cellsX, int cellsY, uint32_t seed) {
  const float x = u * float(cellsX), y = v * float(cellsY);
  const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  const float fx = Smooth(x - float(x0)), fy = Smooth(y - float(y0));
  auto at = [&](int ix, int iy) {
    ix = ((ix % cellsX) + cellsX) % cellsX;
    iy = ((iy % cellsY) + cellsY) % cellsY;
    return float(Hash(uint32_t(ix) * 73856093U ^ uint32_t(iy) * 19349663U ^ seed) >> 8) / 16777216.0f;
  };
  const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

constexpr long kStep = 4;
constexpr float kMargin = 4.0f;  // pixels of lawn kept past the rim

class Canvas {
 public:
  Canvas() : px_(size_t(kSize) * kSize) {}
  Rgb& At(int x, int y) { return px_[size_t(y) * kSize + size_t(x)]; }
  void Blend(int x, int y, const Rgb& c, float alpha) {
    if (x < 0 || y < 0 || x >= kSize || y >= kSize || alpha <= 0) return;
    Rgb& p = At(x, y);
    p = Mix(p, c, std::min(alpha, 1.0f));
  }
  // A soft-edged ellipse.
  void Ellipse(float cx, float cy, float rx, float ry, const Rgb& c, float alpha) {
    for (int y = int(cy - ry) - 1; y <= int(cy + ry) + 1; ++y)
      for (int x = int(cx - rx) - 1; x <= int(cx + rx) + 1; ++x) {
        const float dx = (float(x) + 0.5f - cx) / rx, dy = (float(y) + 0.5f - cy) / ry;
        const float d = std::sqrt(dx * dx + dy * dy);  // 1 at the rim
        Blend(x, y, c, alpha * Clamp01((1.0f - d) * std::min(rx, ry) + 0.5f));
      }
  }
  // A blade: a stroke from root to tip that narrows towards the tip, its colour going from
  // `root` to `tip`.
  void Blade(float x0, float y0, float x1, float y1, float width, const Rgb& root, const Rgb& tip, float alpha) {
    const float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    if (len2 <= 0) return;
    for (int y = int(std::min(y0, y1)) - 2; y <= int(std::max(y0, y1)) + 2; ++y)
      for (int x = int(std::min(x0, x1)) - 2; x <= int(std::max(x0, x1)) + 2; ++x) {
        const float px = float(x) + 0.5f - x0, py = float(y) + 0.5f - y0;
        const float t = Clamp01((px * dx + py * dy) / len2);
        const float ex = px - dx * t, ey = py - dy * t;
        const float r = 0.5f * width * (1.0f - 0.75f * t);
        Blend(x, y, Mix(root, tip, t), alpha * Clamp01(r + 0.5f - std::sqrt(ex * ex + ey * ey)));
      }
  }
  // Each channel in steps of kStep: the grain and blades hide steps that small, and the
  // picture's file is far smaller without the lowest bits' noise.
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> out;
    out.reserve(px_.size() * 3);
    for (const Rgb& p : px_)
      for (float c : p) out.push_back(uint8_t(std::min(255L, std::lround(Clamp01(c) * 255.0f / kStep) * kStep)));
    return out;
  }

 private:
  std::vector<Rgb> px_;
};

// How far inside the tile's hexagon a texture point lies, in texture units (negative
// outside). The top face maps object x and z, corners at radius 0.5 on the u axis.
float InsideHexagon(float u, float v) {
  const float x = u - 0.5f, y = v - 0.5f, inner = 0.5f * 0.8660254f;
  float most = -1.0f;
  for (int k = 0; k < 3; ++k) {
    // Edge normals at 30, 90 and 150 degrees (and their opposites, through the abs).
    static constexpr float kNormals[3][2] = {{0.8660254f, 0.5f}, {0.0f, 1.0f}, {-0.8660254f, 0.5f}};
    most = std::max(most, std::fabs(x * kNormals[k][0] + y * kNormals[k][1]));
  }
  return inner - most;
}

}  // namespace

std::vector<uint8_t> Paint(const GroundStyle& s) {
  Canvas canvas;
  // The lawn: broad patches, then a fine grain stretched like blades, then a rim.
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float u = (float(x) + 0.5f) / kSize, v = (float(y) + 0.5f) / kSize;
      const float broad = 0.65f * Noise(u, v, 4, 4, s.seed) + 0.35f * Noise(u, v, 9, 9, s.seed + 17);
      const float lean = (broad - 0.5f) * 2.0f * s.patchContrast;
      Rgb c = lean > 0 ? Mix(s.base, s.light, lean) : Mix(s.base, s.dark, -lean);
      const float grain = Noise(u, v, 96, 40, s.seed + 101) - 0.5f;
      c = Scale(c, 1.0f + 0.07f * grain);
      const float inside = InsideHexagon(u, v) * kSize;  // pixels
      if (inside < 9.0f) c = Scale(c, 1.0f - 0.10f * Smooth(Clamp01(1.0f - inside / 9.0f)));
      canvas.At(x, y) = c;
    }

  Dice dice(s.seed * 7919U + 3U);
  const Rgb shade = Scale(s.dark, 0.72f);
  // Clumps of blades, spread from a centre as seen from above, each over its own shadow.
  for (int i = 0; i < s.tufts; ++i) {
    const float cx = dice.Range(0, kSize), cy = dice.Range(0, kSize);
    const int blades = 4 + int(dice.Unit() * 4);
    const float light = dice.Unit();
    canvas.Ellipse(cx + 1.0f, cy + 1.2f, 3.2f, 2.4f, shade, 0.22f);
    for (int b = 0; b < blades; ++b) {
      const float angle = dice.Range(0, 6.2831853f), len = dice.Range(3.0f, 7.0f);
      const float rx = cx + dice.Range(-1.2f, 1.2f), ry = cy + dice.Range(-1.2f, 1.2f);
      const Rgb tip = Mix(s.light, Rgb{1, 1, 0.85f}, 0.15f + 0.2f * light);
      canvas.Blade(rx, ry, rx + std::cos(angle) * len, ry + std::sin(angle) * len, 1.6f, s.dark, tip, 0.85f);
    }
  }
  // Pebbles: a shadow, a body and a lit top.
  for (int i = 0; i < s.pebbles; ++i) {
    const float cx = dice.Range(8, kSize - 8), cy = dice.Range(8, kSize - 8);
    const float rx = dice.Range(1.6f, 3.2f), ry = rx * dice.Range(0.6f, 0.85f);
    const Rgb body = Scale(s.pebble, dice.Range(0.85f, 1.08f));
    canvas.Ellipse(cx + 0.9f, cy + 1.0f, rx + 0.4f, ry + 0.4f, shade, 0.45f);
    canvas.Ellipse(cx, cy, rx, ry, body, 1.0f);
    canvas.Ellipse(cx - rx * 0.3f, cy - ry * 0.35f, rx * 0.45f, ry * 0.4f, Mix(body, Rgb{1, 1, 1}, 0.5f), 0.7f);
  }
  // Small flowers: five petals round a yellow heart.
  for (int i = 0; i < s.flowers && !s.petals.empty(); ++i) {
    const float cx = dice.Range(6, kSize - 6), cy = dice.Range(6, kSize - 6);
    const Rgb& petal = s.petals[size_t(i) % s.petals.size()];
    const float turn = dice.Range(0, 1.2566371f), spread = dice.Range(1.5f, 2.0f);
    canvas.Ellipse(cx + 0.8f, cy + 1.0f, 2.8f, 2.4f, shade, 0.3f);
    for (int p = 0; p < 5; ++p) {
      const float a = turn + 1.2566371f * float(p);
      canvas.Ellipse(cx + std::cos(a) * spread, cy + std::sin(a) * spread, 1.35f, 1.35f, petal, 1.0f);
    }
    canvas.Ellipse(cx, cy, 1.0f, 1.0f, Rgb{1.0f, 0.82f, 0.25f}, 1.0f);
  }
  // Past the hexagon's rim the top face never shows the texture, and the sides see it
  // squeezed to a few texels: one flat colour there, the average of what it replaces, keeps
  // a margin for the filters, looks the same on the sides and costs a third of the file.
  auto outside = [](int x, int y) {
    return InsideHexagon((float(x) + 0.5f) / kSize, (float(y) + 0.5f) / kSize) * kSize < -kMargin;
  };
  Rgb sum{0, 0, 0};
  int count = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      if (outside(x, y)) {
        for (size_t k = 0; k < 3; ++k) sum[k] += canvas.At(x, y)[k];
        ++count;
      }
  const Rgb flat = Scale(sum, 1.0f / float(std::max(count, 1)));
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      if (outside(x, y)) canvas.At(x, y) = flat;
  return canvas.Bytes();
}

namespace {
Rgb Hex(uint32_t rgb) {
  return {float((rgb >> 16) & 255) / 255.0f, float((rgb >> 8) & 255) / 255.0f, float(rgb & 255) / 255.0f};
}
}  // namespace

std::vector<GroundStyle> Styles() {
  std::vector<GroundStyle> out;
  struct City {
    const char* name;
    uint32_t base, light, dark;
    std::vector<Rgb> petals;
  };
  const City cities[] = {
      {"harbour", 0x7ED957, 0x9BE872, 0x5DB845, {Hex(0xFFFFFF), Hex(0xFFE45C), Hex(0xFF8FC0)}},
      {"hills", 0xA9CF5B, 0xC0DD74, 0x86B048, {Hex(0xFFFFFF), Hex(0xC59AF0), Hex(0xA8D4FF)}},
      {"orchard", 0xC9D46B, 0xDCE184, 0xA9B451, {Hex(0xFFD84A), Hex(0xFF9A3C), Hex(0xFFFFFF)}},
  };
  // Three lawns per city: plain, flowery, stony.
  struct Variant {
    const char* name;
    float contrast;
    int tufts, pebbles, flowers;
  };
  const Variant variants[] = {
      {"lawn", 0.55f, 150, 8, 10}, {"flowers", 0.45f, 110, 4, 40}, {"stones", 0.6f, 120, 36, 6}};
  uint32_t seed = 11;
  for (const City& c : cities)
    for (const Variant& v : variants) {
      GroundStyle s;
      s.file = std::string(c.name) + "_" + v.name;
      s.seed = seed++;
      s.base = Hex(c.base);
      s.light = Hex(c.light);
      s.dark = Hex(c.dark);
      s.patchContrast = v.contrast;
      s.tufts = v.tufts;
      s.pebbles = v.pebbles;
      s.flowers = v.flowers;
      s.petals = c.petals;
      out.push_back(std::move(s));
    }
  return out;
}

}  // namespace groundgen
