// Mip levels of an RGBA (or one-channel) image made on the CPU. A software GL (llvmpipe, SwiftShader) makes
// glGenerateMipmap a blit through shaders it compiles on first use, which held the first
// frame back by more than a hundred milliseconds; halving the pixels here costs a few.
#pragma once

#include <cstddef>
#include <cstdint>

namespace hx {

struct MipSize {
  int width, height;
};

// The next level's size: each side halved, rounded down, at least 1 (GL's rule).
MipSize NextMipSize(int width, int height);

// Writes the next level of `src` (width x height texels of `channels` bytes) to `dst`
// (NextMipSize's texels): each the rounded mean of its 2x2 block; on an odd side the last
// row or column is left out, as GL's own levels do.
void HalveTexels(const uint8_t* src, int width, int height, int channels, uint8_t* dst);

// Bytes of every level below the first, down to 1x1: enough scratch for the uploads.
size_t MipTailBytes(int width, int height, int channels = 4);

}  // namespace hx
