// SpriteSet: a numbered list of sprites, the set a label's inline <sprite=N> tags pick
// from. A record, so scene data can name one by path; with none given a label uses the
// built-in icons, whose numbering ICONS.md fixes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Record.h"
#include "engine/ui/Sprite.h"

namespace hx {

class SpriteSet : public Record {
  HX_TYPE(SpriteSet, Record)

 public:
  std::vector<std::string> sprites;  // sprite references (see SpriteLibrary), by index

  static void Describe(auto& t) {
    Record::Describe(t);
    t.Field("sprites", &SpriteSet::sprites);
  }

  size_t size() const { return sprites.size(); }
  // False when the index is out of range or its reference names nothing.
  bool Get(int index, Sprite& out) const;
  // By the sprite's own name (the part after "atlas:") or its whole reference; -1 if absent.
  int IndexOf(std::string_view name) const;

 private:
  mutable std::vector<Sprite> resolved_;
  mutable std::vector<signed char> state_;  // 0 not looked up, 1 found, -1 missing
};

}  // namespace hx
