// Image decoding: a real picture decodes; bytes that are no image, and a header that claims
// a picture too large to hold, are refused with a reason before any pixel is allocated.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/ImageDecode.h"
#include "tests/support/PngBytes.h"

namespace hx {
namespace {

TEST(ImageDecode, RealPicturesDecodeAndClaimsPastTheLimitAreRefused) {
  std::ifstream in(std::string(HX_SOURCE_DIR) + "/content/sprites/icons.png", std::ios::binary);
  const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  DecodedImage image;
  std::string why;
  if (!png.empty()) {
    ASSERT_TRUE(DecodeImage(png.data(), png.size(), image, why)) << why;
    EXPECT_EQ(image.rgba.size(), size_t(image.width) * size_t(image.height) * 4);
  }
  const std::string huge = test::PngHeaderOnly(9000, 100);
  EXPECT_FALSE(DecodeImage(huge.data(), huge.size(), image, why));
  EXPECT_NE(why.find("larger than 8192"), std::string::npos) << why;
  EXPECT_TRUE(image.rgba.empty());
  for (const std::string& bad : {std::string(), std::string("not an image"), test::PngHeaderOnly(16, 16)}) {
    EXPECT_FALSE(DecodeImage(bad.data(), bad.size(), image, why));
    EXPECT_FALSE(why.empty());
  }
}

// Where the PNG's first image data chunk starts, and where it ends (after its checksum).
std::pair<std::size_t, std::size_t> FirstImageData(const std::string& png) {
  for (std::size_t at = 8; at + 8 <= png.size();) {
    std::size_t length = 0;
    for (int k = 0; k < 4; ++k) length = (length << 8) | static_cast<unsigned char>(png[at + k]);
    if (png.compare(at + 4, 4, "IDAT") == 0) return {at, at + 12 + length};
    at += 12 + length;
  }
  return {0, 0};
}

// An empty image data chunk is legal, but the image library copies nothing into a buffer it
// has not made when the first one is empty: that file is refused with a reason, and an empty
// chunk later on changes nothing.
TEST(ImageDecode, AnEmptyFirstImageDataChunkIsRefused) {
  std::ifstream in(std::string(HX_SOURCE_DIR) + "/content/sprites/icons.png", std::ios::binary);
  const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(png.empty());
  const auto [first, afterFirst] = FirstImageData(png);
  ASSERT_GT(first, 0u);
  DecodedImage whole;
  std::string why;
  ASSERT_TRUE(DecodeImage(png.data(), png.size(), whole, why)) << why;
  const std::string empty("\0\0\0\0IDAT\0\0\0\0", 12);
  const struct {
    const char* name;
    std::size_t at;
    bool decodes;
  } cases[] = {{"before the first", first, false}, {"after the first", afterFirst, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = png;
    bytes.insert(c.at, empty);
    DecodedImage image;
    int w = 0, h = 0;
    EXPECT_EQ(ReadImageSize(bytes.data(), bytes.size(), w, h, why), c.decodes) << why;
    EXPECT_EQ(DecodeImage(bytes.data(), bytes.size(), image, why), c.decodes) << why;
    if (c.decodes) {
      EXPECT_EQ(image.rgba, whole.rgba);
    } else {
      EXPECT_EQ(why, "its first image data chunk is empty");
      EXPECT_TRUE(image.rgba.empty());
    }
  }
}

}  // namespace
}  // namespace hx
