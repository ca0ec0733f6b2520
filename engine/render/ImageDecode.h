// Image files (PNG and whatever else stb_image reads) decoded to RGBA8, top row first. The
// size a file claims is checked before any pixel is allocated, so a few bytes that claim a
// picture of millions of pixels cost an error line, not the memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hx {

inline constexpr int kMaxImageSide = 8192;

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

// The size an image file claims, from its header alone; false with `why` when the bytes are
// not an image or claim more than kMaxImageSide a side.
bool ReadImageSize(const void* bytes, std::size_t size, int& width, int& height, std::string& why);

// False with `why` when the bytes are not an image or claim more than kMaxImageSide a side.
bool DecodeImage(const void* bytes, std::size_t size, DecodedImage& out, std::string& why);

}  // namespace hx
