// The CPU-made mip levels: sizes follow GL's halving rule down to 1x1, each texel is the
// rounded mean of its 2x2 block, odd sides leave their last row or column out, a side of
// one pixel averages along the other side only, and one-channel masks halve alike.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/MipChain.h"

namespace hx {
namespace {

// A grey image (every channel alike) of `channels` bytes a texel from its values, row by row.
std::vector<uint8_t> Grey(const std::vector<int>& values, int channels) {
  std::vector<uint8_t> texels;
  for (int v : values)
    for (int c = 0; c < channels; ++c) texels.push_back(static_cast<uint8_t>(v));
  return texels;
}

TEST(MipChain, EachLevelIsTheMeanOfItsBlocks) {
  struct Case {
    const char* name;
    int width, height;
    std::vector<int> in;
    int outWidth, outHeight;
    std::vector<int> out;
    int channels = 4;
  };
  const std::vector<Case> cases = {
      {"2x2 to one texel, rounded", 2, 2, {0, 255, 255, 255}, 1, 1, {191}},
      {"4x2 keeps left and right apart", 4, 2, {0, 0, 200, 200, 0, 0, 200, 100}, 2, 1, {0, 175}},
      {"3x3 leaves the last row and column out", 3, 3, {10, 20, 255, 30, 40, 255, 255, 255, 255}, 1, 1, {25}},
      {"1x4 halves down the column only", 1, 4, {0, 100, 50, 51}, 1, 2, {50, 51}},
      {"4x1 halves along the row only", 4, 1, {9, 9, 1, 2}, 2, 1, {9, 2}},
      {"one channel: 4x2 coverage", 4, 2, {0, 0, 200, 200, 0, 0, 200, 100}, 2, 1, {0, 175}, 1},
      {"one channel: 3x1 leaves the last column out", 3, 1, {10, 30, 255}, 1, 1, {20}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MipSize n = NextMipSize(c.width, c.height);
    ASSERT_EQ(n.width, c.outWidth);
    ASSERT_EQ(n.height, c.outHeight);
    std::vector<uint8_t> dst(size_t(n.width) * size_t(n.height) * size_t(c.channels), 7);
    HalveTexels(Grey(c.in, c.channels).data(), c.width, c.height, c.channels, dst.data());
    EXPECT_EQ(dst, Grey(c.out, c.channels));
  }
}

TEST(MipChain, ChannelsAreAveragedApart) {
  const std::vector<uint8_t> in = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 0, 255, 255, 255, 0};
  std::vector<uint8_t> out(4);
  HalveTexels(in.data(), 2, 2, 4, out.data());
  EXPECT_EQ(out, (std::vector<uint8_t>{128, 128, 128, 128}));
}

TEST(MipChain, TheTailHoldsEveryLevelDownToOnePixel) {
  EXPECT_EQ(MipTailBytes(1, 1), 0u);
  EXPECT_EQ(MipTailBytes(2, 2), 4u);
  EXPECT_EQ(MipTailBytes(4, 4), (4u + 1u) * 4u);
  EXPECT_EQ(MipTailBytes(8, 2), (4u + 2u + 1u) * 4u);  // 4x1, 2x1, 1x1
  EXPECT_EQ(MipTailBytes(1, 5), (2u + 1u) * 4u);       // 1x2, 1x1
  EXPECT_EQ(MipTailBytes(4, 4, 1), 4u + 1u);
}

}  // namespace
}  // namespace hx
