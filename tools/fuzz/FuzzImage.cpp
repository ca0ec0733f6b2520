// Fuzz target for images: the input is an image file, decoded as the game decodes textures and
// sprites. The image library is compiled into this target, with the sanitizers.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/ImageDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hx::DecodedImage image;
  std::string why;
  hx::DecodeImage(data, size, image, why);
  return 0;
}
