// FileBytes: a whole file read into memory in one go. Start-up reads every scene, template,
// record, picture and font this way: copying through a stream buffer a character run at a
// time costs a browser build (whose files are in memory behind a JS layer) a quarter of its
// start.
#pragma once

#include <string>

namespace hx {

// The bytes of the file at `path`; false (and `out` empty) when it cannot be opened or read.
bool ReadFileBytes(const std::string& path, std::string& out);

}  // namespace hx
