// groundgen: paints the cities' grass textures (the ground controllers' pools).
//
//   build/groundgen DIR          writes DIR/<city>_<variant>.png for every pool texture
//   build/groundgen --check DIR  exits 1 when a file in DIR is missing or is not what the
//                                painter gives today (one step of rounding allowed)
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "GroundPaint.h"

namespace {

bool Matches(const std::string& path, const std::vector<uint8_t>& want) {
  int w = 0, h = 0, n = 0;
  stbi_uc* have = stbi_load(path.c_str(), &w, &h, &n, 3);
  if (!have) {
    std::cerr << "error " << path << ": cannot read it\n";
    return false;
  }
  size_t off = 0;
  if (w == groundgen::kSize && h == groundgen::kSize)
    for (size_t i = 0; i < want.size(); ++i) off += std::abs(int(have[i]) - int(want[i])) > 1;
  stbi_image_free(have);
  if (w != groundgen::kSize || h != groundgen::kSize || off) {
    std::cerr << "error " << path << " is out of date: run groundgen on its folder\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc == 3 && std::string(argv[1]) == "--check";
  if (!(argc == 2 || check)) {
    std::cerr << "usage: groundgen [--check] DIR\n";
    return 2;
  }
  const std::filesystem::path dir = argv[check ? 2 : 1];
  if (!check) std::filesystem::create_directories(dir);
  bool ok = true;
  for (const groundgen::GroundStyle& style : groundgen::Styles()) {
    const std::string path = (dir / (style.file + ".png")).string();
    const std::vector<uint8_t> px = groundgen::Paint(style);
    if (check) {
      ok = Matches(path, px) && ok;
    } else if (!stbi_write_png(path.c_str(), groundgen::kSize, groundgen::kSize, 3, px.data(), groundgen::kSize * 3)) {
      std::cerr << "error " << path << ": cannot write it\n";
      ok = false;
    }
  }
  return ok ? 0 : 1;
}
