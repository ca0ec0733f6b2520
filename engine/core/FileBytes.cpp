// One sized read for a regular file, then blocks until the end (all of a pipe or a /proc
// file, whose size says nothing; whatever grew since the size was taken).
#include "engine/core/FileBytes.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>

namespace hx {

bool ReadFileBytes(const std::string& path, std::string& out) {
  out.clear();
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!f) return false;
  // A folder opens too (and claims a size of no use): only a regular file's size is taken.
  struct stat st {};
  if (fstat(fileno(f.get()), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  const off_t size = S_ISREG(st.st_mode) ? st.st_size : 0;
  if (size > 0) {
    out.resize(static_cast<size_t>(size));
    out.resize(std::fread(out.data(), 1, out.size(), f.get()));
  }
  // Whatever is left past the size the file had when opened (or all of it, when it had none).
  char block[16384];
  for (size_t n; (n = std::fread(block, 1, sizeof block, f.get())) > 0;) out.append(block, n);
  if (std::ferror(f.get())) {
    out.clear();
    return false;
  }
  return true;
}

}  // namespace hx
