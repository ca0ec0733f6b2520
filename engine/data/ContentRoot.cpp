// Asset paths and file reading. Paths are normalised by hand first (so "..", absolute paths
// and stray characters are refused before anything touches the disk), then the file's real
// location is checked against the root's, which catches links that lead outside.
#include "engine/data/ContentRoot.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/FileBytes.h"

namespace hx {
namespace fs = std::filesystem;

namespace {

std::string FolderName(const std::string& directory) {
  std::error_code ec;
  fs::path p = fs::absolute(directory.empty() ? fs::path(".") : fs::path(directory), ec).lexically_normal();
  std::string s = p.string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  std::string name = fs::path(s).filename().string();
  return name.empty() ? s : name;
}

bool IsInside(const fs::path& root, const fs::path& full) {
  auto r = root.begin();
  auto f = full.begin();
  for (; r != root.end(); ++r, ++f) {
    if (f == full.end() || *r != *f) return false;
  }
  return f != full.end();
}

// `path`'s real location, refused when it does not exist or lies outside `root`.
bool RealInside(const fs::path& root, const fs::path& path, fs::path& real, std::string& why) {
  std::error_code ec;
  real = fs::canonical(path, ec);
  if (ec) {
    why = "no such file";
    return false;
  }
  if (!IsInside(root, real)) {
    why = "resolves outside the content root";
    return false;
  }
  return true;
}

// The file of `key` under the folder whose real location is `realRoot` (nullptr: none),
// refused when it resolves outside or is no file. The real location of each folder that
// holds a key is worked out once, in `folders`; after that a file costs one look at itself,
// and only a link there is followed and checked.
bool Locate(const std::string* realRoot, std::unordered_map<std::string, std::string>& folders, const std::string& key,
            fs::path& full, std::string& why) {
  if (!realRoot) {
    why = "no such file";
    return false;
  }
  std::error_code ec;
  const fs::path root(*realRoot);
  const size_t slash = key.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : key.substr(0, slash);
  auto known = folders.find(folder);
  if (known == folders.end()) {
    fs::path real = root;
    if (!folder.empty() && !RealInside(root, root / folder, real, why)) return false;
    known = folders.emplace(folder, real.string()).first;
  }
  full = fs::path(known->second) / (slash == std::string::npos ? key : key.substr(slash + 1));
  // One look at the file itself (each costs a trip through the browser's file system):
  // what it is, unless it is a link, whose target gets a second.
  const fs::file_status link = fs::symlink_status(full, ec);
  if (ec || !fs::exists(link)) {
    why = "no such file";
    return false;
  }
  if (fs::is_symlink(link) && !RealInside(root, fs::path(full), full, why)) return false;
  if (!(fs::is_symlink(link) ? fs::is_regular_file(full, ec) : fs::is_regular_file(link))) {
    why = "not a file";
    return false;
  }
  return true;
}

}  // namespace

ContentRoot::ContentRoot(std::string directory) { SetDirectory(std::move(directory)); }

void ContentRoot::SetDirectory(std::string directory) {
  directory_ = std::move(directory);
  displayName_ = FolderName(directory_);
  realRoot_.clear();
  realFolders_.clear();
}

const std::string* ContentRoot::RealRoot() const {
  if (realRoot_.empty()) {
    std::error_code ec;
    const fs::path root = fs::canonical(directory_.empty() ? fs::path(".") : fs::path(directory_), ec);
    if (ec) return nullptr;
    realRoot_ = root.string();
  }
  return &realRoot_;
}

bool ContentRoot::Normalize(std::string_view assetPath, std::string& key, std::string& why) const {
  key.clear();
  if (assetPath.empty()) {
    why = "empty path";
    return false;
  }
  if (assetPath.front() == '/' || assetPath.front() == '\\') {
    why = "absolute path \"" + std::string(assetPath) + "\" is outside the content root";
    return false;
  }
  for (char c : assetPath) {
    if (static_cast<unsigned char>(c) < 0x20 || c == '\\') {
      why = "path \"" + std::string(assetPath) + "\" has a character paths may not hold";
      return false;
    }
  }
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= assetPath.size()) {
    size_t end = assetPath.find('/', start);
    if (end == std::string_view::npos) end = assetPath.size();
    std::string_view part = assetPath.substr(start, end - start);
    if (part == "..") {
      if (parts.empty()) {
        why = "path \"" + std::string(assetPath) + "\" is outside the content root";
        return false;
      }
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  if (parts.empty()) {
    why = "path \"" + std::string(assetPath) + "\" names no file";
    return false;
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) key += '/';
    key += parts[i];
  }
  return true;
}

std::string ContentRoot::DisplayPath(std::string_view key) const {
  std::string out = displayName_;
  out += '/';
  out += key;
  return out;
}

bool ContentRoot::Has(const std::string& key) const {
  if (memory_.count(key)) return true;
  fs::path full;
  std::string why;
  return Locate(RealRoot(), realFolders_, key, full, why);
}

bool ContentRoot::Read(const std::string& key, std::string& text, std::string& why) const {
  auto m = memory_.find(key);
  if (m != memory_.end()) {
    text = m->second;
    return true;
  }
  fs::path full;
  if (!Locate(RealRoot(), realFolders_, key, full, why)) return false;
  if (!ReadFileBytes(full.string(), text)) {
    why = "cannot be read";
    return false;
  }
  return true;
}

void ContentRoot::AddFile(std::string_view assetPath, std::string text) {
  std::string key, why;
  if (Normalize(assetPath, key, why)) memory_[key] = std::move(text);
}

}  // namespace hx
