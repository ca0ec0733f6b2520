// FNV-1a over the sorted file list: cheap, stable across platforms, and the content is
// small (well under a megabyte).
#include "engine/app/ContentHash.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace hx {

namespace {
constexpr uint64_t kOffset = 0xcbf29ce484222325ULL;
constexpr uint64_t kPrime = 0x100000001b3ULL;

void Mix(uint64_t& h, const char* data, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    h ^= static_cast<unsigned char>(data[i]);
    h *= kPrime;
  }
}
}  // namespace

std::string ContentHash(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<std::string> files;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), folder, ec).generic_string());
  if (ec && files.empty()) return "unreadable";
  std::sort(files.begin(), files.end());
  uint64_t h = kOffset;
  std::vector<char> buffer(1 << 16);
  for (const std::string& name : files) {
    // The name's terminator and the file's size keep neighbouring files from running together.
    Mix(h, name.c_str(), name.size() + 1);
    const auto size = static_cast<uint64_t>(fs::file_size(fs::path(folder) / name, ec));
    Mix(h, reinterpret_cast<const char*>(&size), sizeof size);
    std::ifstream in(fs::path(folder) / name, std::ios::binary);
    while (in) {
      in.read(buffer.data(), std::streamsize(buffer.size()));
      Mix(h, buffer.data(), size_t(in.gcount()));
    }
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

}  // namespace hx
