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

// The font library closes a contour that starts off the curve with the point after it: for
// the outline's last point there is none, so such an outline refuses the font.
TEST(FontCheck, ALastContourOfOneOffCurvePointIsRefused) {
  const std::vector<unsigned char> whole = ReadFile(kGameFont);
  ASSERT_FALSE(whole.empty());
  for (const bool onCurve : {false, true}) {
    SCOPED_TRACE(onCurve ? "on the curve" : "off the curve");
    LogCapture log;
    auto font = Font::FromBytes("point.ttf", WithOnePointOutline(whole, onCurve));
    if (onCurve) {
      ASSERT_NE(font, nullptr);
      UseFont(*font);
      EXPECT_TRUE(log.Errors().empty());
    } else {
      EXPECT_EQ(font, nullptr);
      ASSERT_EQ(log.Errors().size(), 1u);
      EXPECT_NE(log.Errors()[0].find("does not fit"), std::string::npos) << log.Errors()[0];
    }
  }
}

}  // namespace
}  // namespace hx
