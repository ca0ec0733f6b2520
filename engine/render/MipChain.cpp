// 2x2 box halving for the CPU-made mip levels.
#include "engine/render/MipChain.h"

#include <algorithm>

namespace hx {

// A 5x1 image gives 2x1. 1x1 gives 1x1 again, so a loop down the chain has to stop there itself.
MipSize NextMipSize(int width, int height) { return {std::max(width / 2, 1), std::max(height / 2, 1)}; }

void HalveTexels(const uint8_t* src, int width, int height, int channels, uint8_t* dst) {
  const MipSize n = NextMipSize(width, height);
  const size_t ch = size_t(channels), row = size_t(width) * ch;
  for (int y = 0; y < n.height; ++y) {
    // A side of 1 has no second row or column to take.
    const uint8_t* r0 = src + size_t(2 * y < height ? 2 * y : height - 1) * row;
    // With a height of 1 both rows are the same one, so its texels count twice and dividing by
    // four still gives their mean.
    const uint8_t* r1 = src + size_t(std::min(2 * y + 1, height - 1)) * row;
    uint8_t* out = dst + size_t(y) * size_t(n.width) * ch;
    for (int x = 0; x < n.width; ++x) {
      // At width 5 the last output texel, x = 1, reads columns 2 and 3.
      const size_t a = size_t(std::min(2 * x, width - 1)) * ch, b = size_t(std::min(2 * x + 1, width - 1)) * ch;
      for (size_t c = 0; c < ch; ++c)
        out[size_t(x) * ch + c] = static_cast<uint8_t>((r0[a + c] + r0[b + c] + r1[a + c] + r1[b + c] + 2) / 4);
    }
  }
}

// 4x2 with 4 channels sums 2x1 and 1x1, 12 bytes; a 1x1 image needs 0.
size_t MipTailBytes(int width, int height, int channels) {
  size_t total = 0;
  while (width > 1 || height > 1) {
    const MipSize n = NextMipSize(width, height);
    total += size_t(n.width) * size_t(n.height) * size_t(channels);
    width = n.width;
    height = n.height;
  }
  return total;
}

}  // namespace hx
