// Fonts measured before use: the real fonts pass whole; a truncated file is refused with one
// line and never handed to the font library; damaged bytes anywhere in a font either refuse
// it or leave a font that lays out and bakes text without reading outside its bytes (the
// sanitizer build is what watches that).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontCheck.h"

namespace hx {
namespace {

std::vector<unsigned char> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::string kGameFont = std::string(HX_SOURCE_DIR) + "/content/fonts/Comfortaa-Bold.ttf";

// What the game does with a font: metrics, a bucket of baked glyphs, kerning of a few pairs.
void UseFont(Font& f) {
  f.Bucket(24);
  for (const char* pair : {"AV", "To", "Wa", "ff", "\xe9\xe8"})
    f.Kerning(static_cast<unsigned char>(pair[0]), static_cast<unsigned char>(pair[1]));
}

TEST(FontCheck, TheFontsTheGameUsesPassWhole) {
  for (const std::string& path : {kGameFont, std::string("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")}) {
    const std::vector<unsigned char> bytes = ReadFile(path);
    if (bytes.empty()) continue;  // a system font that is not installed
    SCOPED_TRACE(path);
    const FontCheck check = CheckFont(bytes.data(), bytes.size());
    EXPECT_TRUE(check.usable) << check.problem;
    EXPECT_EQ(check.problem, "");
    EXPECT_TRUE(check.kernFits && check.gposFits);
  }
}

TEST(FontCheck, ATruncatedFontIsRefusedWithOneLine) {
  const std::vector<unsigned char> whole = ReadFile(kGameFont);
  ASSERT_GT(whole.size(), 10000u);
  for (const std::size_t size : {std::size_t(0), std::size_t(3), std::size_t(12), std::size_t(100), std::size_t(1000),
                                 whole.size() / 4, whole.size() / 2, whole.size() - 4096}) {
    SCOPED_TRACE(size);
    LogCapture log;
    auto font = Font::FromBytes("cut.ttf", std::vector<unsigned char>(whole.begin(), whole.begin() + long(size)));
    EXPECT_EQ(font, nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0].rfind("Font: cut.ttf cannot be used: ", 0), 0u) << log.Errors()[0];
  }
}

TEST(FontCheck, DamagedBytesNeverReachOutsideTheFont) {
  const std::vector<unsigned char> whole = ReadFile(kGameFont);
  ASSERT_FALSE(whole.empty());
  std::mt19937 rng(21);
  int refused = 0, kept = 0;
  LogCapture quiet;
  for (int round = 0; round < 150; ++round) {
    std::vector<unsigned char> bytes = whole;
    // A few bytes in the first kilobytes (directory, header, maps), a few anywhere.
    for (int k = 0; k < 4; ++k) bytes[rng() % std::min<std::size_t>(bytes.size(), 4096)] = uint8_t(rng());
    for (int k = 0; k < 4; ++k) bytes[rng() % bytes.size()] = uint8_t(rng());
    auto font = Font::FromBytes("damaged.ttf", std::move(bytes));
    if (!font) {
      ++refused;
      continue;
    }
    ++kept;
    UseFont(*font);
  }
  EXPECT_GT(refused, 0);
  EXPECT_GT(kept, 0);
}

// Big-endian reads and writes on a font's bytes, for the outline fixtures below.
uint32_t Read(const std::vector<unsigned char>& b, std::size_t at, int bytes) {
  uint32_t v = 0;
  for (int k = 0; k < bytes; ++k) v = (v << 8) | b[at + k];
  return v;
}
void Write16(std::vector<unsigned char>& b, std::size_t at, uint32_t v) {
  b[at] = uint8_t(v >> 8);
  b[at + 1] = uint8_t(v);
}

// Replaces the font's first outline of at least 19 bytes with one contour of a single point,
// on or off the curve.
std::vector<unsigned char> WithOnePointOutline(std::vector<unsigned char> font, bool onCurve) {
  std::size_t loca = 0, glyf = 0, head = 0, maxp = 0;
  for (uint32_t i = 0, count = Read(font, 4, 2); i < count; ++i) {
    const std::size_t record = 12 + 16 * i;
    const std::string tag(font.begin() + long(record), font.begin() + long(record) + 4);
    const std::size_t offset = Read(font, record + 8, 4);
    if (tag == "loca") loca = offset;
    if (tag == "glyf") glyf = offset;
    if (tag == "head") head = offset;
    if (tag == "maxp") maxp = offset;
  }
  const bool longLoca = Read(font, head + 50, 2) != 0;
  auto at = [&](uint32_t g) { return longLoca ? Read(font, loca + 4 * g, 4) : 2 * Read(font, loca + 2 * g, 2); };
  for (uint32_t g = 0, glyphs = Read(font, maxp + 4, 2); g < glyphs; ++g) {
    if (at(g + 1) - at(g) < 19) continue;
    const std::size_t o = glyf + at(g);
    Write16(font, o, 1);             // one contour
    Write16(font, o + 10, 0);        // ending at point 0
    Write16(font, o + 12, 0);        // no instructions
    font[o + 14] = onCurve ? 1 : 0;  // x and y as two-byte deltas
    Write16(font, o + 15, 0);
    Write16(font, o + 17, 0);
    return font;
  }
  ADD_FAILURE() << "no outline to replace";
  return font;
}

// A font the check keeps lays out and bakes without a line; one it refuses gives one error
// line saying why.
void ExpectKeptOrRefused(std::vector<unsigned char> bytes, bool kept, const std::string& why) {
  LogCapture log;
  auto font = Font::FromBytes("built.ttf", std::move(bytes));
  if (kept) {
    ASSERT_NE(font, nullptr) << (log.Errors().empty() ? "" : log.Errors()[0]);
    UseFont(*font);
    EXPECT_TRUE(log.Errors().empty());
  } else {
    EXPECT_EQ(font, nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find(why), std::string::npos) << log.Errors()[0];
  }
}

// The font library closes a contour that starts off the curve with the point after it: for
// the outline's last point there is none, so such an outline refuses the font.
TEST(FontCheck, ALastContourOfOneOffCurvePointIsRefused) {
  const std::vector<unsigned char> whole = ReadFile(kGameFont);
  ASSERT_FALSE(whole.empty());
  for (const bool onCurve : {false, true}) {
    SCOPED_TRACE(onCurve ? "on the curve" : "off the curve");
    ExpectKeptOrRefused(WithOnePointOutline(whole, onCurve), onCurve, "does not fit");
  }
}

// A font built from nothing: glyph 1 a square with corners at +-`reach` (units per em 16384,
// so a square that wide is still a sane glyph), and each part in `parts` a composite glyph
// that places the glyph before it; 'A' shows the last of them.
struct Placement {
  int16_t dx = 0, dy = 0;
  std::vector<int16_t> scales;  // 2.14 fixed point: none, one, two (x, y) or four (a matrix)
};

void Put16(std::vector<unsigned char>& b, uint32_t v) {
  b.push_back(uint8_t(v >> 8));
  b.push_back(uint8_t(v));
}
void Put32(std::vector<unsigned char>& b, uint32_t v) {
  Put16(b, v >> 16);
  Put16(b, v & 0xffff);
}

std::vector<unsigned char> BuiltFont(int16_t reach, const std::vector<Placement>& parts) {
  const uint32_t glyphs = 2 + uint32_t(parts.size());
  auto box = [&](std::vector<unsigned char>& g, int16_t contours) {
    Put16(g, uint16_t(contours));
    for (const int v : {-reach, -reach, int(reach), int(reach)}) Put16(g, uint16_t(int16_t(v)));
  };
  std::vector<std::vector<unsigned char>> outlines(glyphs);  // glyph 0 is empty
  std::vector<unsigned char>& square = outlines[1];
  box(square, 1);
  Put16(square, 3);                                 // the contour ends at point 3
  Put16(square, 0);                                 // no instructions
  for (int k = 0; k < 4; ++k) square.push_back(1);  // on the curve, two-byte deltas
  for (const int v : {-reach, 2 * reach, 0, -2 * reach}) Put16(square, uint16_t(int16_t(v)));
  for (const int v : {-reach, 0, 2 * reach, 0}) Put16(square, uint16_t(int16_t(v)));
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::vector<unsigned char>& g = outlines[i + 2];
    const Placement& part = parts[i];
    box(g, -1);
    const uint32_t scaleFlag = part.scales.size() == 1   ? 8
                               : part.scales.size() == 2 ? 64
                               : part.scales.empty()     ? 0
                                                         : 128;
    Put16(g, 1 | 2 | scaleFlag);  // two-byte offsets, as x and y
    Put16(g, uint32_t(i + 1));
    Put16(g, uint16_t(part.dx));
    Put16(g, uint16_t(part.dy));
    for (const int16_t s : part.scales) Put16(g, uint16_t(s));
  }

  std::vector<std::pair<std::string, std::vector<unsigned char>>> tables;
  std::vector<unsigned char> head(54, 0), hhea(36, 0), maxp, hmtx, loca, glyf, cmap;
  head[0] = 0, head[1] = 1;                                    // version 1.0
  head[18] = 0x40, head[19] = 0;                               // 16384 units per em
  head[51] = 1;                                                // long glyph locations
  hhea[4] = 0x30, hhea[6] = 0xf0, hhea[35] = uint8_t(glyphs);  // ascent, descent, long metrics
  Put32(maxp, 0x00005000);
  Put16(maxp, glyphs);
  for (uint32_t g = 0; g < glyphs; ++g) Put32(hmtx, 0x20000000);  // advance 8192, no bearing
  for (const auto& o : outlines) {
    Put32(loca, uint32_t(glyf.size()));
    glyf.insert(glyf.end(), o.begin(), o.end());
  }
  Put32(loca, uint32_t(glyf.size()));
  // One Windows Unicode map: 'A' to the last glyph, and the closing segment.
  for (const uint32_t v : {0u, 1u, 3u, 1u, 12u}) (v == 12u ? Put32(cmap, v) : Put16(cmap, v));
  for (const uint32_t v : {4u, 32u, 0u, 4u, 4u, 1u, 0u, 0x41u, 0xffffu, 0u, 0x41u, 0xffffu,
                           uint32_t(uint16_t(glyphs - 1 - 0x41)), 1u, 0u, 0u})
    Put16(cmap, v);
  tables = {{"cmap", cmap}, {"glyf", glyf}, {"head", head}, {"hhea", hhea},
            {"hmtx", hmtx}, {"loca", loca}, {"maxp", maxp}};

  std::vector<unsigned char> font;
  Put32(font, 0x00010000);
  Put16(font, uint32_t(tables.size()));
  for (int k = 0; k < 3; ++k) Put16(font, 0);  // search hints, unread
  uint32_t offset = 12 + 16 * uint32_t(tables.size());
  for (const auto& [tag, bytes] : tables) {
    font.insert(font.end(), tag.begin(), tag.end());
    Put32(font, 0);  // checksum, unread
    Put32(font, offset);
    Put32(font, uint32_t(bytes.size()));
    offset += uint32_t(bytes.size());
  }
  for (const auto& [tag, bytes] : tables) font.insert(font.end(), bytes.begin(), bytes.end());
  return font;
}

// The font library moves a composite's part points by the part's offset and scale (scaling
// each axis twice over, its own way) and stores them in two bytes again: a result past that
// range is undefined, so such a font is refused; within it the font is used as it is.
TEST(FontCheck, ACompositePlacingItsPartOutOfRangeIsRefused) {
  constexpr int16_t kOne = 16384, kHalf = 8192;
  struct Case {
    const char* name;
    int16_t reach;
    std::vector<Placement> parts;
    bool usable;
  };
  const Case cases[] = {
      {"no parts", 16000, {}, true},
      {"moved within range", 1000, {{30000, -30000, {}}}, true},
      {"moved past the right", 1000, {{32000, 0, {}}}, false},
      {"moved past the bottom", 1000, {{0, -32000, {}}}, false},
      {"scaled by one", 16000, {{0, 0, {kOne}}}, true},
      {"scaled by one and a half", 16000, {{0, 0, {kOne + kHalf}}}, false},  // 2.25 times, as read
      {"scaled by one and a quarter", 12000, {{0, 0, {kOne + kHalf / 2}}}, true},
      {"y scaled past the range", 16000, {{0, 0, {kOne, kOne + kHalf}}}, false},
      {"turned a quarter", 16000, {{0, 0, {0, kOne, int16_t(-kOne), 0}}}, true},
      {"sheared past the range", 16000, {{0, 0, {kOne, kOne, kHalf, kOne}}}, false},
      {"two moves, each within range", 1000, {{20000, 0, {}}, {0, 20000, {}}}, true},
      {"two moves adding past the range", 1000, {{20000, 0, {}}, {20000, 0, {}}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectKeptOrRefused(BuiltFont(c.reach, c.parts), c.usable, "places a part out of range");
  }
}

}  // namespace
}  // namespace hx
