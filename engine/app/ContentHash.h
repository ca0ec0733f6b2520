// ContentHash: one number for the whole content folder, so a replay can tell whether it
// plays on the content it was recorded with.
#pragma once

#include <string>

namespace hx {

// 16 hex digits over every file's path (relative to `folder`) and bytes, in path order;
// "unreadable" when the folder cannot be read.
std::string ContentHash(const std::string& folder);

}  // namespace hx
