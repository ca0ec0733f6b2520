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

}  // namespace
}  // namespace hx
