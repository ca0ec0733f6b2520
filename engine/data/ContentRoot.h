// ContentRoot: the one folder that scene data is read from, and the only way the data
// layer touches files. Asset paths are relative to the root ("scenes/game.json"); a path
// that would leave it (a "..", an absolute path, a symbolic link pointing outside) is
// refused. Error lines name a file as the root's own folder name followed by the asset
// path ("content/scenes/game.json"), so they read the same wherever the game runs from.
//
// Files may also be given in memory; they shadow the folder. Tests and the fuzzer use this,
// and a browser build can hand over preloaded files the same way.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace hx {

class ContentRoot {
 public:
  explicit ContentRoot(std::string directory = "content");

  // The folder, as given (relative to the working directory, or absolute).
  const std::string& directory() const { return directory_; }
  void SetDirectory(std::string directory);
  // The folder's own name, the first part of every file name in error lines.
  const std::string& displayName() const { return displayName_; }

  // The normal form of an asset path ("a/./b//c.json" -> "a/b/c.json"), the key assets are
  // known by. False, with the reason in `why`, when the path is empty or leaves the root.
  bool Normalize(std::string_view assetPath, std::string& key, std::string& why) const;
  // "content/" + key: how a file is named in error lines and dumps.
  std::string DisplayPath(std::string_view key) const;
  // Reads the file of a normalised key. False, with the reason in `why` ("no such file",
  // "resolves outside the content root", ...), when it cannot be had.
  bool Read(const std::string& key, std::string& text, std::string& why) const;

  // Whether the file of a normalised key can be had (in memory, or a file inside the root),
  // without reading it.
  bool Has(const std::string& key) const;

  // A file held in memory under an asset path; it shadows any file of the folder.
  void AddFile(std::string_view assetPath, std::string text);
  void ClearFiles() { memory_.clear(); }

 private:
  // The folder's real location (links resolved), worked out at its first use and kept: every
  // read checks its file against it. nullptr while the folder cannot be found.
  const std::string* RealRoot() const;
  std::string directory_;
  mutable std::string realRoot_;
  mutable std::unordered_map<std::string, std::string> realFolders_;  // a key's folder -> its real location
  std::string displayName_;
  std::unordered_map<std::string, std::string> memory_;
};

}  // namespace hx
