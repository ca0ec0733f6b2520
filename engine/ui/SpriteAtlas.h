// SpriteAtlas: one texture holding many named sprites (the built-in icons, a packed sheet),
// each found by index or by name. Sprites are given as pixel rectangles from the texture's
// top-left, the way image editors show them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Sprite.h"

namespace hx {

class SpriteAtlas {
 public:
  SpriteAtlas(std::string name, std::shared_ptr<Texture> texture);

  const std::string& name() const { return name_; }
  const std::shared_ptr<Texture>& texture() const { return texture_; }

  // Adds a sprite; returns its index.
  int Add(std::string spriteName, int x, int y, int width, int height, Vec4 border = Vec4(0));
  size_t size() const { return entries_.size(); }
  // -1 when absent.
  int Find(std::string_view spriteName) const;
  // An empty sprite when out of range.
  Sprite Get(int index) const;
  const std::string& NameOf(int index) const;

 private:
  struct Entry {
    std::string name;
    Sprite sprite;
  };
  std::string name_;
  std::shared_ptr<Texture> texture_;
  std::vector<Entry> entries_;
};

}  // namespace hx
