// DataPath: where in a data file a value sits ("objects[3].components[1].speed"), and the
// one place error lines about data are written: "<file>: <path>: <message>". Paths are
// chains of small values on the reader's stack and only turn into text when an error is
// reported, so reading a large file costs no strings for the paths of good values.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace hx {

class DataPath {
 public:
  // The root of a file's paths; `file` is its display name and must outlive the paths.
  explicit DataPath(const std::string& file) : file_(&file) {}
  // A root that stands for a place deep in the file (`prefix`, a path's text, which must
  // outlive the paths too): an entry built after the rest of its file.
  DataPath(const std::string& file, const std::string& prefix) : file_(&file), prefix_(&prefix) {}

  DataPath Key(std::string_view key) const { return DataPath(this, key, 0, false); }
  DataPath Index(size_t index) const { return DataPath(this, {}, index, true); }

  const std::string& file() const { return *file_; }
  bool IsRoot() const { return parent_ == nullptr && !prefix_; }
  // "objects[3].components[1].speed"; empty at the root.
  std::string ToString() const;
  // Logs "<file>: <path>: <message>", or "<file>: <message>" at the root.
  void Error(std::string_view message) const;
  // The same line for a path kept as text (references resolved after the walk).
  static void Error(const std::string& file, const std::string& path, std::string_view message);

 private:
  DataPath(const DataPath* parent, std::string_view key, size_t index, bool isIndex)
      : file_(parent->file_), parent_(parent), key_(key), index_(index), isIndex_(isIndex) {}
  void Append(std::string& out) const;

  const std::string* file_;
  const std::string* prefix_ = nullptr;
  const DataPath* parent_ = nullptr;
  std::string_view key_;
  size_t index_ = 0;
  bool isIndex_ = false;
};

}  // namespace hx
