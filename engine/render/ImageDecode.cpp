// stb_image behind the size check.
#include "engine/render/ImageDecode.h"

#include <stb/stb_image.h>

#include <cstdint>
#include <cstring>
#include <limits>

namespace hx {

namespace {
std::string Reason() {
  const char* r = stbi_failure_reason();
  return r != nullptr && r[0] != '\0' ? r : "not an image";
}

// A PNG whose first image data chunk is empty has the image library copy those no bytes into
// a buffer it has not made yet (undefined behaviour, however harmless it looks), so such a
// file is refused. The walk goes over the chunks as the library does, up to the first image
// data or the end.
bool FirstPngDataIsEmpty(const unsigned char* b, std::size_t size) {
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (size < 8 || std::memcmp(b, kSignature, 8) != 0) return false;
  for (uint64_t at = 8; at <= size && size - at >= 8;) {
    const uint64_t length =
        (uint64_t(b[at]) << 24) | (uint64_t(b[at + 1]) << 16) | (uint64_t(b[at + 2]) << 8) | b[at + 3];
    if (std::memcmp(b + at + 4, "IDAT", 4) == 0) return length == 0;
    if (std::memcmp(b + at + 4, "IEND", 4) == 0) return false;
    at += 12 + length;  // length, type, data, checksum
  }
  return false;
}
}  // namespace

bool ReadImageSize(const void* bytes, std::size_t size, int& width, int& height, std::string& why) {
  width = height = 0;
  if (bytes == nullptr || size == 0 || size > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    why = "empty or too large a file";
    return false;
  }
  int w = 0, h = 0, n = 0;
  if (!stbi_info_from_memory(static_cast<const stbi_uc*>(bytes), static_cast<int>(size), &w, &h, &n)) {
    why = Reason();
    return false;
  }
  if (FirstPngDataIsEmpty(static_cast<const unsigned char*>(bytes), size)) {
    why = "its first image data chunk is empty";
    return false;
  }
  if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) {
    why = std::to_string(w) + "x" + std::to_string(h) + " is larger than " + std::to_string(kMaxImageSide) +
          " pixels a side";
    return false;
  }
  width = w;
  height = h;
  return true;
}

bool DecodeImage(const void* bytes, std::size_t size, DecodedImage& out, std::string& why) {
  out = DecodedImage{};
  int w = 0, h = 0, n = 0;
  if (!ReadImageSize(bytes, size, w, h, why)) return false;
  const auto* data = static_cast<const stbi_uc*>(bytes);
  const int length = static_cast<int>(size);
  stbi_uc* px = stbi_load_from_memory(data, length, &w, &h, &n, 4);
  if (!px) {
    why = Reason();
    return false;
  }
  out.width = w;
  out.height = h;
  out.rgba.assign(px, px + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(px);
  return true;
}

}  // namespace hx
