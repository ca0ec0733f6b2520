// A data folder of the fuzzing process's own, emptied for every input, so one input never
// sees what another left behind.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace hx::fuzz {

// `name` tells the folders of different targets apart in the temporary folder.
inline const std::filesystem::path& FreshFolder(const std::string& name) {
  namespace fs = std::filesystem;
  static const fs::path dir = [&] {
    std::string pattern = (fs::temp_directory_path() / ("hx-fuzz-" + name + "-XXXXXX")).string();
    return fs::path(mkdtemp(pattern.data()) ? pattern : "hx-fuzz-" + name);
  }();
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  return dir;
}

}  // namespace hx::fuzz
