// Sprite lookups for inline tags, resolved once per entry.
#include "engine/ui/SpriteSet.h"

#include "engine/ui/SpriteLibrary.h"

namespace hx {

// Looks each reference up in SpriteLibrary on first request and remembers the outcome, misses
// included, so a missing sprite is not searched for again. A change in the list's length discards
// all remembered results.
bool SpriteSet::Get(int index, Sprite& out) const {
  if (index < 0 || static_cast<size_t>(index) >= sprites.size()) return false;
  const auto i = static_cast<size_t>(index);
  if (resolved_.size() != sprites.size()) {
    resolved_.assign(sprites.size(), Sprite{});
    state_.assign(sprites.size(), 0);
  }
  if (state_[i] == 0) state_[i] = SpriteLibrary::Find(sprites[i], resolved_[i]) ? 1 : -1;
  if (state_[i] < 0) return false;
  out = resolved_[i];
  return true;
}

int SpriteSet::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < sprites.size(); ++i) {
    std::string_view ref = sprites[i];
    const size_t colon = ref.find(':');
    // Either "icons:star" or plain "star" matches the entry "icons:star"; the lowest index wins.
    if (ref == name || (colon != std::string_view::npos && ref.substr(colon + 1) == name)) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace hx
