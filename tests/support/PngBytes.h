// A PNG file's first bytes for image tests: the signature and a header chunk claiming `w` x `h`
// RGBA pixels, with no pixel data after it.
#pragma once

#include <cstdint>
#include <string>

namespace hx::test {

inline std::string PngHeaderOnly(uint32_t w, uint32_t h) {
  std::string b("\x89PNG\r\n\x1a\n", 8);
  b += std::string("\0\0\0\x0dIHDR", 8);
  for (uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xff);
  b += std::string("\x08\x06\0\0\0", 5);
  b += std::string("\0\0\0\0", 4);  // the chunk's checksum (not checked)
  return b;
}

}  // namespace hx::test
