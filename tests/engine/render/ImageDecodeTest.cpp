// Image decoding: a real picture decodes; bytes that are no image, and a header that claims
// a picture too large to hold, are refused with a reason before any pixel is allocated.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/ImageDecode.h"

namespace hx {
namespace {

// A PNG signature and header chunk claiming `w` x `h` RGBA pixels, and nothing after it.
std::string PngHeader(uint32_t w, uint32_t h) {
  std::string b("\x89PNG\r\n\x1a\n", 8);
  b += std::string("\0\0\0\x0dIHDR", 8);
  for (uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xff);
  b += std::string("\x08\x06\0\0\0", 5);
  b += std::string("\0\0\0\0", 4);  // the chunk's checksum (not checked)
  return b;
}

TEST(ImageDecode, RealPicturesDecodeAndClaimsPastTheLimitAreRefused) {
  std::ifstream in(std::string(HX_SOURCE_DIR) + "/content/sprites/icons.png", std::ios::binary);
  const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  DecodedImage image;
  std::string why;
  if (!png.empty()) {
    ASSERT_TRUE(DecodeImage(png.data(), png.size(), image, why)) << why;
    EXPECT_EQ(image.rgba.size(), size_t(image.width) * size_t(image.height) * 4);
  }
  const std::string huge = PngHeader(9000, 100);
  EXPECT_FALSE(DecodeImage(huge.data(), huge.size(), image, why));
  EXPECT_NE(why.find("larger than 8192"), std::string::npos) << why;
  EXPECT_TRUE(image.rgba.empty());
  for (const std::string& bad : {std::string(), std::string("not an image"), PngHeader(16, 16)}) {
    EXPECT_FALSE(DecodeImage(bad.data(), bad.size(), image, why));
    EXPECT_FALSE(why.empty());
  }
}

}  // namespace
}  // namespace hx
