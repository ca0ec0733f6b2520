// ContentLocation: where the program finds its content folder when none is given, so the
// game runs from any working directory and once installed. The folder asked for on the
// command line always wins; otherwise the first of these that holds the scene to load:
//   1. "content" next to the program (the build folder links it to the checkout's),
//   2. the installed data folder, found from the program's own place
//      (<prefix>/bin/hexpress -> <prefix>/share/hexpress/content),
//   3. the data folder of the prefix the program was built for,
//   4. "content" in the working directory.
// With none of them, "content" is used, and loading then reports the missing file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace hx {

struct ContentSearch {
  std::filesystem::path programDir;    // the folder of the running program; empty if unknown
  std::filesystem::path installedDir;  // the build prefix's data folder; empty if none
  std::filesystem::path workingDir = ".";
};

// The folders looked at, in order.
std::vector<std::filesystem::path> ContentCandidates(const ContentSearch& search);
// `given` when not empty; else the first candidate holding `scene` (a path under the root).
std::string FindContentDirectory(const std::string& given, const std::string& scene, const ContentSearch& search);
// The search of this process: its own program folder and the prefix it was built for.
ContentSearch ThisProgramsContentSearch();

}  // namespace hx
