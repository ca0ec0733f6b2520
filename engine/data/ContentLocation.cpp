// Content folder search: a few fixed places relative to the program, then the working
// directory. The program's own place comes from /proc/self/exe, which also holds when it is
// started through a symbolic link or from PATH.
#include "engine/data/ContentLocation.h"

#include <system_error>

namespace hx {
namespace fs = std::filesystem;

std::vector<fs::path> ContentCandidates(const ContentSearch& search) {
  std::vector<fs::path> out;
  if (!search.programDir.empty()) {
    out.push_back(search.programDir / "content");
    out.push_back((search.programDir / ".." / "share" / "hexpress" / "content").lexically_normal());
  }
  if (!search.installedDir.empty()) out.push_back(search.installedDir);
  out.push_back(search.workingDir / "content");
  return out;
}

std::string FindContentDirectory(const std::string& given, const std::string& scene, const ContentSearch& search) {
  if (!given.empty()) return given;
  for (const fs::path& dir : ContentCandidates(search)) {
    std::error_code ec;
    if (fs::is_regular_file(dir / scene, ec)) return dir.string();
  }
  return "content";
}

ContentSearch ThisProgramsContentSearch() {
  ContentSearch s;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && exe.is_absolute()) s.programDir = exe.parent_path();
#ifdef HX_INSTALLED_CONTENT_DIR
  s.installedDir = HX_INSTALLED_CONTENT_DIR;
#endif
  return s;
}

}  // namespace hx
