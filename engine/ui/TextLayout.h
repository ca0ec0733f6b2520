// TextLayout: a label's text turned into quads. It reads UTF-8, breaks lines at line feeds
// and (with word wrap) at spaces, replaces inline sprite tags with sprites sized to the
// line, and aligns every line inside a box. Quads are in the label's local units and come
// in reading order. The buffers are kept between builds, so re-laying out a label whose
// text changed allocates nothing once they have grown.
//
// Sprite tags: <sprite=N> picks sprite N of the sprite set; <sprite name="cash"> (quotes
// optional) picks one by name. A tag naming no sprite takes no space and draws nothing;
// it is listed in missingSprites() for the label to report.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/ui/UiTypes.h"

namespace hx {

class Font;
class FontBucket;
class SpriteSet;
class Texture;

struct TextStyle {
  float fontSize = 40;  // the em size in local units
  Alignment alignment = Alignment::TopLeft;
  bool wordWrap = false;
  float lineSpacing = 1;  // multiplies the font's line height
};

struct TextQuad {
  const Texture* texture = nullptr;
  Vec2 min{0, 0}, max{0, 0};
  Vec2 uvMin{0, 0}, uvMax{0, 0};
  bool sprite = false;
};

class TextLayout {
 public:
  void Build(std::string_view text, Font& font, const FontBucket& bucket, const SpriteSet* sprites,
             const TextStyle& style, const Rect& box);

  const std::vector<TextQuad>& quads() const { return quads_; }
  // The box around the laid-out lines (empty text: an empty box at the alignment point).
  const Rect& bounds() const { return bounds_; }
  size_t lineCount() const { return lines_.size(); }
  // Tags that named no sprite, in reading order: the index asked for, or -1 for a name.
  const std::vector<int>& missingSprites() const { return missing_; }
  // The line height in local units.
  float lineHeight() const { return lineHeight_; }

 private:
  enum class Kind : uint8_t { Glyph, Sprite, Space, Newline, Nothing };
  struct Item {
    Kind kind;
    uint32_t codepoint;
    float advance;  // em units
    float kern;     // em units before this item, dropped at the start of a line
    const Texture* texture;
    Vec2 uvMin, uvMax;
    float aspect;  // sprite width over height
  };
  struct Line {
    size_t begin, end;
  };
  void Parse(std::string_view text, Font& font, const FontBucket& bucket, const SpriteSet* sprites);
  float LineWidth(const Line& line) const;
  void BreakLines(float widthEm, bool wrap);

  std::vector<Item> items_;
  std::vector<Line> lines_;
  std::vector<TextQuad> quads_;
  std::vector<int> missing_;
  Rect bounds_;
  float lineHeight_ = 0;
};

}  // namespace hx
