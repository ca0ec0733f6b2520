// Path text and the error line format shared by every reader of the data layer.
#include "engine/data/DataPath.h"

#include "engine/core/Log.h"

namespace hx {

void DataPath::Append(std::string& out) const {
  if (!parent_) {
    if (prefix_) out += *prefix_;
    return;
  }
  parent_->Append(out);
  if (isIndex_) {
    out += '[';
    out += std::to_string(index_);
    out += ']';
    return;
  }
  if (!out.empty()) out += '.';
  out += key_;
}

std::string DataPath::ToString() const {
  std::string out;
  Append(out);
  return out;
}

void DataPath::Error(std::string_view message) const { Error(*file_, ToString(), message); }

void DataPath::Error(const std::string& file, const std::string& path, std::string_view message) {
  std::string line = file;
  line += ": ";
  if (!path.empty()) {
    line += path;
    line += ": ";
  }
  line += message;
  LogError(line);
}

}  // namespace hx
