// The walk over a TrueType file. It follows the reads the font library makes (its choice of
// character map, its glyph location rules, its kerning searches) with every offset checked
// against the bytes there are; the first thing that does not fit is the answer.
#include "engine/ui/FontCheck.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>
#include <vector>

namespace hx {

namespace {

// Big-endian reads within [0, size); a read that does not fit clears `ok` and gives 0, so a
// walk can run on and look at `ok` once.
struct Bytes {
  const uint8_t* data;
  std::size_t size;
  bool ok = true;

  bool Fits(uint64_t at, uint64_t n) {
    if (at > size || n > size - at) ok = false;
    return ok;
  }
  uint32_t U8(uint64_t at) { return Fits(at, 1) ? data[at] : 0; }
  uint32_t U16(uint64_t at) { return Fits(at, 2) ? (uint32_t(data[at]) << 8) | data[at + 1] : 0; }
  int32_t S16(uint64_t at) { return int16_t(uint16_t(U16(at))); }
  uint32_t U32(uint64_t at) { return Fits(at, 4) ? (U16(at) << 16) | U16(at + 2) : 0; }
};

struct Table {
  uint64_t offset = 0;
  uint64_t length = 0;
  bool present = false;
};

// The span of a glyph's points as the library holds them, two-byte coordinates each.
struct Box {
  bool any = false;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;

  void Add(double x, double y) {
    xMin = any ? std::min(xMin, x) : x;
    xMax = any ? std::max(xMax, x) : x;
    yMin = any ? std::min(yMin, y) : y;
    yMax = any ? std::max(yMax, y) : y;
    any = true;
  }
};

// One part of a composite glyph: which glyph, and the library's placement of its points
// (2x2 matrix by columns, then the offset).
struct Part {
  uint32_t glyph = 0;
  float m[6] = {1, 0, 0, 1, 0, 0};
};

constexpr int kMaxCompositeDepth = 8;
constexpr uint64_t kMaxMappedCodepoints = 1u << 18;
constexpr uint32_t kMaxGlyphEms = 4;   // a glyph's box, in ems, each way
constexpr double kPointRange = 32767;  // a placed point's coordinates, each way (with a margin)

class Walk {
 public:
  Walk(const uint8_t* data, std::size_t size) : file_{data, size} {}

  FontCheck Run() {
    FontCheck out;
    if (!Directory() || !Required() || !Glyphs() || !CharacterMap()) {
      out.problem = problem_;
      return out;
    }
    out.usable = true;
    if (kern_.present && !Kern()) {
      out.kernFits = false;
      out.problem = "its kerning table does not fit; kerning left out";
    }
    if (gpos_.present && !Gpos()) {
      out.gposFits = false;
      out.problem = "its positioning table does not fit; kerning left out";
    }
    return out;
  }

 private:
  bool Fail(std::string why) {
    if (problem_.empty()) problem_ = std::move(why);
    return false;
  }

  // The table directory, and every table within the file.
  bool Directory() {
    uint64_t start = 0;
    const uint32_t tag = file_.U32(0);
    if (tag == 0x74746366) start = file_.U32(12);  // "ttcf": the collection's first font
    const uint32_t version = file_.U32(start);
    if (!file_.ok) return Fail("it is shorter than a font's header");
    if (version != 0x00010000 && version != 0x74727565) return Fail("it is not a TrueType font");
    const uint32_t count = file_.U16(start + 4);
    for (uint32_t i = 0; i < count; ++i) {
      const uint64_t record = start + 12 + 16 * uint64_t(i);
      char name[5] = {};
      for (int k = 0; k < 4; ++k) name[k] = char(file_.U8(record + k));
      Table t{file_.U32(record + 8), file_.U32(record + 12), true};
      if (!file_.ok) return Fail("its table directory ends past the file's " + std::to_string(file_.size) + " bytes");
      if (!file_.Fits(t.offset, t.length)) {
        return Fail("table '" + std::string(name) + "' ends past the file's " + std::to_string(file_.size) + " bytes");
      }
      // The library takes the first table of a name.
      for (auto [tableName, slot] : {std::pair{"cmap", &cmap_},
                                     {"loca", &loca_},
                                     {"head", &head_},
                                     {"glyf", &glyf_},
                                     {"hhea", &hhea_},
                                     {"hmtx", &hmtx_},
                                     {"kern", &kern_},
                                     {"GPOS", &gpos_},
                                     {"maxp", &maxp_}}) {
        if (std::strcmp(name, tableName) == 0 && !slot->present) *slot = t;
      }
    }
    return true;
  }

  bool Required() {
    for (auto [name, t] : {std::pair{"cmap", &cmap_},
                           {"loca", &loca_},
                           {"head", &head_},
                           {"glyf", &glyf_},
                           {"hhea", &hhea_},
                           {"hmtx", &hmtx_},
                           {"maxp", &maxp_}}) {
      if (!t->present) return Fail("it has no '" + std::string(name) + "' table");
    }
    if (head_.length < 54) return Fail("its 'head' table is too short");
    if (hhea_.length < 36) return Fail("its 'hhea' table is too short");
    if (maxp_.length < 6) return Fail("its 'maxp' table is too short");
    unitsPerEm_ = file_.U16(head_.offset + 18);
    if (unitsPerEm_ < 16) return Fail("its units per em (" + std::to_string(unitsPerEm_) + ") are out of range");
    glyphCount_ = file_.U16(maxp_.offset + 4);
    if (glyphCount_ == 0) return Fail("it has no glyphs");
    longLoca_ = file_.U16(head_.offset + 50) != 0;
    const uint32_t longMetrics = file_.U16(hhea_.offset + 34);
    if (longMetrics == 0 || longMetrics > glyphCount_) return Fail("its horizontal metrics count is out of range");
    // Metrics of a glyph past the long ones are read from the short list after them.
    if (uint64_t(longMetrics) * 4 + uint64_t(glyphCount_ - longMetrics) * 2 > hmtx_.length)
      return Fail("its 'hmtx' table is shorter than its glyphs need");
    return file_.ok;
  }

  // Where glyph `g` lies within 'glyf', as the library finds it; false when not inside.
  bool Location(uint32_t g, uint64_t& start, uint64_t& end) {
    if (longLoca_) {
      if (uint64_t(g + 2) * 4 > loca_.length) return false;
      start = file_.U32(loca_.offset + g * 4ull);
      end = file_.U32(loca_.offset + g * 4ull + 4);
    } else {
      if (uint64_t(g + 2) * 2 > loca_.length) return false;
      start = file_.U16(loca_.offset + g * 2ull) * 2ull;
      end = file_.U16(loca_.offset + g * 2ull + 2) * 2ull;
    }
    return start <= end && end <= glyf_.length;
  }

  bool Glyphs() {
    if ((uint64_t(glyphCount_) + 1) * (longLoca_ ? 4 : 2) > loca_.length)
      return Fail("its 'loca' table is shorter than its glyphs need");
    composite_.assign(glyphCount_, {});
    boxes_.assign(glyphCount_, {});
    for (uint32_t g = 0; g < glyphCount_; ++g) {
      uint64_t start = 0, end = 0;
      if (!Location(g, start, end)) return Fail("glyph " + std::to_string(g) + " lies outside the 'glyf' table");
      if (start == end) continue;  // an empty glyph (a space)
      if (!Outline(g, glyf_.offset + start, end - start)) return Fail("glyph " + std::to_string(g) + " does not fit");
    }
    // Composites draw their parts recursively: no cycles, a bounded depth.
    std::vector<int> height(glyphCount_, -1);
    std::vector<char> onPath(glyphCount_, 0);
    for (uint32_t g = 0; g < glyphCount_; ++g)
      if (Height(g, height, onPath, 0) > kMaxCompositeDepth)
        return Fail("glyph " + std::to_string(g) + " nests too deep");
    std::vector<char> placed(glyphCount_, 0);
    for (uint32_t g = 0; g < glyphCount_; ++g)
      if (!Place(g, placed)) return Fail("glyph " + std::to_string(g) + " places a part out of range");
    return file_.ok;
  }

  // The library moves a composite's part points by the part's matrix and stores each result
  // in two bytes again; a result outside that range is undefined in the conversion. Every
  // point lies in the part's box, and the moves are linear, so the box's corners are the
  // extremes. Called only once the parts are known to be acyclic.
  bool Place(uint32_t g, std::vector<char>& placed) {
    if (placed[g] || composite_[g].empty()) return true;
    Box out;
    for (const Part& part : composite_[g]) {
      if (!Place(part.glyph, placed)) return false;
      const Box& in = boxes_[part.glyph];
      if (!in.any) continue;  // an empty part adds no points
      const float* m = part.m;
      // As the library scales them (its own rule): each axis by its column's length.
      const double sx = float(std::sqrt(m[0] * m[0] + m[1] * m[1]));
      const double sy = float(std::sqrt(m[2] * m[2] + m[3] * m[3]));
      for (const double x : {in.xMin, in.xMax}) {
        for (const double y : {in.yMin, in.yMax}) {
          const double px = sx * (m[0] * x + m[2] * y + m[4]);
          const double py = sy * (m[1] * x + m[3] * y + m[5]);
          if (!(std::abs(px) < kPointRange && std::abs(py) < kPointRange)) return false;
          out.Add(std::trunc(px), std::trunc(py));
        }
      }
    }
    boxes_[g] = out;
    placed[g] = 1;
    return true;
  }

  // How many levels of parts glyph `g` has; past the limit on a cycle or a deep chain (the
  // walk stops there, and the font is refused).
  int Height(uint32_t g, std::vector<int>& height, std::vector<char>& onPath, int level) {
    if (level > kMaxCompositeDepth || onPath[g]) return kMaxCompositeDepth + 1;
    if (height[g] >= 0) return height[g];
    onPath[g] = 1;
    int h = 0;
    for (const Part& part : composite_[g]) {
      h = std::max(h, 1 + Height(part.glyph, height, onPath, level + 1));
      if (h > kMaxCompositeDepth) break;
    }
    onPath[g] = 0;
    height[g] = h;
    return h;
  }

  // One glyph's outline within its `length` bytes at `at`.
  bool Outline(uint32_t g, uint64_t at, uint64_t length) {
    Bytes b{file_.data + at, static_cast<std::size_t>(length)};
    const int32_t contours = b.S16(0);
    // The box sizes the glyph's bitmap: upside down or huge, it breaks the atlas packing.
    const int32_t xMin = b.S16(2), yMin = b.S16(4), xMax = b.S16(6), yMax = b.S16(8);
    const int32_t limit = int32_t(kMaxGlyphEms * unitsPerEm_);
    if (xMin > xMax || yMin > yMax || xMax - xMin > limit || yMax - yMin > limit) return false;
    if (contours > 0) {
      uint32_t last = 0, lastStart = 0;
      for (int32_t c = 0; c < contours; ++c) {
        const uint32_t endPoint = b.U16(10 + 2ull * c);
        if (c > 0 && endPoint <= last) return false;
        lastStart = c > 0 ? last + 1 : 0;
        last = endPoint;
      }
      const uint64_t points = uint64_t(last) + 1;
      uint64_t p = 10 + 2ull * contours;
      p += 2 + b.U16(p);  // the instructions
      std::vector<uint8_t> flags;
      flags.reserve(points);
      while (b.ok && flags.size() < points) {
        const uint8_t f = uint8_t(b.U8(p++));
        uint32_t repeat = (f & 8) ? b.U8(p++) : 0;
        flags.push_back(f);
        while (repeat-- > 0 && flags.size() < points) flags.push_back(f);
      }
      // A last contour of one off-curve point makes the library look one point past the
      // outline for the curve's other end.
      if (b.ok && lastStart == last && !(flags.back() & 1)) return false;
      // The coordinates, summed from their deltas as the library sums them (and kept, as it
      // keeps them, in two bytes).
      std::vector<int16_t> xs(flags.size());
      for (auto [axis, shortBit, sameBit] : {std::tuple{0, 2, 16}, std::tuple{1, 4, 32}}) {
        int32_t v = 0;
        for (std::size_t i = 0; i < flags.size(); ++i) {
          const uint8_t f = flags[i];
          if (f & shortBit) {
            const int32_t d = int32_t(b.U8(p++));
            v += (f & sameBit) ? d : -d;
          } else if (!(f & sameBit)) {
            v += b.S16(p);
            p += 2;
          }
          if (axis == 0) xs[i] = int16_t(v);
          else boxes_[g].Add(xs[i], int16_t(v));
        }
      }
      boxes_[g].Add(0, 0);  // the library's lines carry the origin as their control point
      return b.ok && b.Fits(0, p);
    }
    if (contours < 0) {
      uint64_t p = 10;
      for (bool more = true; more && b.ok;) {
        const uint32_t flags = b.U16(p);
        Part part;
        part.glyph = b.U16(p + 2);
        p += 4;
        if (!(flags & 2)) return false;  // point-matched parts are not drawn by the library
        if (part.glyph >= glyphCount_) return false;
        if (flags & 1) {
          part.m[4] = float(b.S16(p));
          part.m[5] = float(b.S16(p + 2));
          p += 4;
        } else {
          part.m[4] = float(int8_t(b.U8(p)));
          part.m[5] = float(int8_t(b.U8(p + 1)));
          p += 2;
        }
        // Scales are 2.14 fixed point: one for both axes, one each, or a whole matrix.
        const int scales = (flags & 8) ? 1 : (flags & 64) ? 2 : (flags & 128) ? 4 : 0;
        float s[4] = {};
        for (int k = 0; k < scales; ++k) s[k] = float(b.S16(p + 2ull * k)) / 16384.0f;
        p += 2ull * scales;
        if (scales == 4) {
          std::copy(s, s + 4, part.m);
        } else if (scales > 0) {
          part.m[0] = s[0];
          part.m[3] = s[scales - 1];
        }
        composite_[g].push_back(part);
        b.Fits(0, p);
        more = flags & 32;
      }
    }
    return b.ok;
  }

  // The subtable the library picks (the last Microsoft Unicode or Unicode-platform record),
  // its every lookup within 'cmap', and every glyph it names among the font's glyphs.
  bool CharacterMap() {
    Bytes c{file_.data + cmap_.offset, static_cast<std::size_t>(cmap_.length)};
    const uint32_t count = c.U16(2);
    uint64_t chosen = 0;
    bool found = false;
    for (uint32_t i = 0; i < count; ++i) {
      const uint64_t record = 4 + 8ull * i;
      const uint32_t platform = c.U16(record), encoding = c.U16(record + 2);
      if ((platform == 3 && (encoding == 1 || encoding == 10)) || platform == 0) {
        chosen = c.U32(record + 4);
        found = true;
      }
    }
    if (!c.ok) return Fail("its 'cmap' table is too short");
    if (!found || chosen == 0) return Fail("it has no Unicode character map");
    const uint32_t format = c.U16(chosen);
    auto glyph = [&](uint64_t g) { return g < glyphCount_; };
    switch (format) {
      case 0: {
        const uint32_t bytes = c.U16(chosen + 2);
        for (uint64_t i = 6; i < bytes; ++i)
          if (!glyph(c.U8(chosen + i))) return Fail("its character map names a missing glyph");
        break;
      }
      case 6: {
        const uint32_t entries = c.U16(chosen + 8);
        for (uint64_t i = 0; i < entries; ++i)
          if (!glyph(c.U16(chosen + 10 + 2 * i))) return Fail("its character map names a missing glyph");
        break;
      }
      case 4:
        if (!Format4(c, chosen)) return Fail("its character map does not fit");
        break;
      case 12:
      case 13: {
        const uint32_t groups = c.U32(chosen + 12);
        if (!c.Fits(chosen + 16, uint64_t(groups) * 12)) return Fail("its character map does not fit");
        for (uint64_t i = 0; i < groups; ++i) {
          const uint64_t g = chosen + 16 + 12 * i;
          const uint64_t first = c.U32(g), last = c.U32(g + 4), startGlyph = c.U32(g + 8);
          if (last < first) continue;  // never matches
          const uint64_t top = format == 12 ? startGlyph + (last - first) : startGlyph;
          if (!glyph(top)) return Fail("its character map names a missing glyph");
        }
        break;
      }
      default:
        return Fail("its character map has format " + std::to_string(format) + ", which is not read");
    }
    return c.ok || Fail("its character map does not fit");
  }

  bool Format4(Bytes& c, uint64_t at) {
    const uint32_t segX2 = c.U16(at + 6);
    const uint32_t searchRange = c.U16(at + 8), selector = c.U16(at + 10), rangeShift = c.U16(at + 12);
    const uint32_t segments = segX2 / 2;
    if (segments == 0 || segX2 % 2 != 0) return false;
    // The library's search trusts these three; they must be the ones the segment count gives.
    uint32_t power = 1, log = 0;
    while (power * 2 <= segments) {
      power *= 2;
      ++log;
    }
    if (searchRange != power * 2 || selector != log || rangeShift != segX2 - searchRange) return false;
    const uint64_t ends = at + 14, starts = ends + segX2 + 2, deltas = starts + segX2, ranges = deltas + segX2;
    if (!c.Fits(at, 16 + 8ull * segments)) return false;
    uint64_t work = 0;  // segments may overlap; a map that would take long to check is refused
    for (uint64_t s = 0; s < segments; ++s) {
      const uint32_t last = c.U16(ends + 2 * s), first = c.U16(starts + 2 * s);
      const int32_t delta = c.S16(deltas + 2 * s);
      const uint32_t rangeOffset = c.U16(ranges + 2 * s);
      if (last < first) continue;  // never matches
      work += last - first + 1;
      if (work > kMaxMappedCodepoints) return false;
      for (uint64_t cp = first; cp <= last; ++cp) {
        uint64_t g = 0;
        if (rangeOffset == 0) {
          g = (cp + uint64_t(int64_t(delta))) & 0xffff;
        } else {
          g = c.U16(ranges + 2 * s + rangeOffset + 2 * (cp - first));
          if (!c.ok) return false;
        }
        if (g >= glyphCount_) return false;
      }
    }
    return c.ok;
  }

  // The library's pair search over the first subtable, when it is the kind it reads.
  bool Kern() {
    Bytes k{file_.data + kern_.offset, static_cast<std::size_t>(kern_.length)};
    if (!k.Fits(0, 10)) return false;
    if (k.U16(2) < 1 || k.U16(8) != 1) return true;  // read as "no kerning"
    return k.Fits(0, 18 + 6ull * k.U16(10));
  }

  // Pair adjustments (lookup type 2): every lookup, subtable, coverage, pair set and class
  // the library may reach for any pair of glyphs.
  bool Gpos() {
    Bytes p{file_.data + gpos_.offset, static_cast<std::size_t>(gpos_.length)};
    if (p.U16(0) != 1 || p.U16(2) != 0) return p.ok;  // another version is not read
    const uint64_t list = p.U16(8);
    const uint32_t lookups = p.U16(list);
    for (uint32_t i = 0; i < lookups && p.ok; ++i) {
      const uint64_t lookup = list + p.U16(list + 2 + 2ull * i);
      const uint32_t type = p.U16(lookup);
      const uint32_t subtables = p.U16(lookup + 4);
      if (type != 2) continue;
      for (uint32_t s = 0; s < subtables && p.ok; ++s) {
        const uint64_t table = lookup + p.U16(lookup + 6 + 2ull * s);
        const uint32_t format = p.U16(table);
        const int64_t maxIndex = CoverageTop(p, table + p.U16(table + 2));
        if (maxIndex < 0) continue;
        const bool read = p.U16(table + 4) == 4 && p.U16(table + 6) == 0;
        if (format == 1) {
          const uint32_t sets = p.U16(table + 8);
          // The set's offset and size are read before the index is checked against the count.
          for (int64_t ci = 0; read && ci <= maxIndex && p.ok; ++ci) {
            const uint64_t set = table + p.U16(table + 10 + 2 * uint64_t(ci));
            const uint32_t pairs = p.U16(set);
            if (ci < sets) p.Fits(set, 2 + 4ull * pairs);
          }
        } else if (format == 2 && read) {
          ClassDefFits(p, table + p.U16(table + 8));
          ClassDefFits(p, table + p.U16(table + 10));
          const uint64_t classes1 = p.U16(table + 12), classes2 = p.U16(table + 14);
          p.Fits(table + 16, 2 * classes1 * classes2);
        }
      }
    }
    return p.ok;
  }

  // The largest coverage index a glyph can get, or -1 for none.
  static int64_t CoverageTop(Bytes& p, uint64_t at) {
    const uint32_t format = p.U16(at);
    if (format == 1) {
      const uint32_t n = p.U16(at + 2);
      p.Fits(at + 4, 2ull * n);
      return int64_t(n) - 1;
    }
    if (format == 2) {
      const uint32_t n = p.U16(at + 2);
      int64_t top = -1;
      for (uint64_t r = 0; r < n && p.ok; ++r) {
        const uint64_t record = at + 4 + 6 * r;
        const int64_t first = p.U16(record), last = p.U16(record + 2), index = p.U16(record + 4);
        if (last >= first) top = std::max(top, index + last - first);
      }
      return top;
    }
    return -1;
  }

  static void ClassDefFits(Bytes& p, uint64_t at) {
    const uint32_t format = p.U16(at);
    if (format == 1) p.Fits(at + 6, 2ull * p.U16(at + 4));
    if (format == 2) p.Fits(at + 4, 6ull * p.U16(at + 2));
  }

  Bytes file_;
  std::string problem_;
  Table cmap_, loca_, head_, glyf_, hhea_, hmtx_, kern_, gpos_, maxp_;
  uint32_t glyphCount_ = 0;
  uint32_t unitsPerEm_ = 0;
  bool longLoca_ = false;
  std::vector<std::vector<Part>> composite_;  // the parts of each composite glyph
  std::vector<Box> boxes_;                    // each glyph's points, once known
};

}  // namespace

FontCheck CheckFont(const uint8_t* data, std::size_t size) {
  if (data == nullptr || size == 0) return FontCheck{false, "it is empty"};
  return Walk(data, size).Run();
}

}  // namespace hx
