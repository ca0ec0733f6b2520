// 2x2 box halving for the CPU-made mip levels.
#include "engine/render/MipChain.h"

#include <algorithm>

namespace hx {

MipSize NextMipSize(int width, int height) { return {std::max(width / 2, 1), std::max(height / 2, 1)}; }

void HalveRgba(const uint8_t* src, int width, int height, uint8_t* dst) {
  const MipSize n = NextMipSize(width, height);
  const size_t row = size_t(width) * 4;
  for (int y = 0; y < n.height; ++y) {
    // A side of 1 has no second row or column to take.
    const uint8_t* r0 = src + size_t(2 * y < height ? 2 * y : height - 1) * row;
    const uint8_t* r1 = src + size_t(std::min(2 * y + 1, height - 1)) * row;
    uint8_t* out = dst + size_t(y) * size_t(n.width) * 4;
    for (int x = 0; x < n.width; ++x) {
      const size_t a = size_t(std::min(2 * x, width - 1)) * 4, b = size_t(std::min(2 * x + 1, width - 1)) * 4;
      for (int c = 0; c < 4; ++c)
        out[size_t(x) * 4 + size_t(c)] = static_cast<uint8_t>((r0[a + c] + r0[b + c] + r1[a + c] + r1[b + c] + 2) / 4);
    }
  }
}

size_t MipTailBytes(int width, int height) {
  size_t total = 0;
  while (width > 1 || height > 1) {
    const MipSize n = NextMipSize(width, height);
    total += size_t(n.width) * size_t(n.height) * 4;
    width = n.width;
    height = n.height;
  }
  return total;
}

}  // namespace hx
