// The process-wide table of layer names.
#include "engine/core/Layers.h"

#include <array>
#include <string>
#include <vector>

namespace hx {
namespace {

std::array<std::string, Layers::kCount>& Names() {
  // Only number 0 starts with a name. An empty string marks a number as free, which is what
  // NameToLayer scans for.
  static std::array<std::string, Layers::kCount> names = [] {
    std::array<std::string, Layers::kCount> n;
    n[Layers::kDefault] = "Default";
    return n;
  }();
  return names;
}

std::vector<std::string>& DeclaredNames() {
  static std::vector<std::string> names;
  return names;
}

}  // namespace

void Layers::Declare(const std::vector<std::string>& names) {
  // Replaces the earlier list rather than adding to it, while numbers already handed out stay in
  // the table.
  DeclaredNames() = names;
  for (const std::string& name : names) NameToLayer(name);
}

bool Layers::IsKnown(std::string_view name, bool inMask) {
  if (inMask && name == kEverythingName) return true;
  if (DeclaredNames().empty()) return true;
  // The default layer passes even when the declared list leaves it out.
  if (name == LayerToName(kDefault)) return true;
  for (const std::string& n : DeclaredNames())
    if (n == name) return true;
  return false;
}

int Layers::Find(std::string_view name) {
  if (name.empty()) return -1;
  const auto& names = Names();
  for (int i = 0; i < kCount; ++i)
    if (names[size_t(i)] == name) return i;
  return -1;
}

int Layers::NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  // Looking the name up first keeps one name on one number; only a new name takes the lowest free
  // one, so "A" then "B" on a fresh table get 1 and 2.
  if (int found = Find(name); found >= 0) return found;
  auto& names = Names();
  for (int i = 0; i < kCount; ++i)
    if (names[size_t(i)].empty()) {
      names[size_t(i)] = std::string(name);
      return i;
    }
  return -1;
}

const std::string& Layers::LayerToName(int layer) {
  // The result is a reference, so an out-of-range number needs a string that outlives the call.
  static const std::string none;
  return layer >= 0 && layer < kCount ? Names()[size_t(layer)] : none;
}

}  // namespace hx
