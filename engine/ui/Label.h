// Label: text in the element's rectangle, in the game's rounded bold font unless told
// otherwise: a size (em, in canvas units), a colour, nine-way alignment, line feeds, word
// wrap on request, an optional soft drop shadow and an optional outline (numbers that must
// read over any ground: grass, road, sand or sea), and inline
// sprites (<sprite=N>) from its sprite set, the built-in icons by default. The glyphs come
// from the font bucket for the size the label shows at on screen, so text is sharp at any
// canvas scale. Layout is redone only when something that affects it changes.
//
// A sprite tag naming no sprite shows nothing and writes one error line, once per text.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace hx {

class Font;
class FontBucket;
class SpriteSet;

class Label : public Graphic {
  HX_TYPE(Label, Graphic)

 public:
  std::string text;
  float fontSize = 48;
  Alignment alignment = Alignment::TopLeft;
  bool wordWrap = false;
  float lineSpacing = 1;
  const SpriteSet* spriteSet = nullptr;  // null: the built-in icons
  std::string font;                      // a font file under the content root; empty: the default
  bool shadow = false;
  Color shadowColor{0.1f, 0.1f, 0.25f, 0.45f};
  Vec2 shadowOffset{0, -4};  // canvas units
  bool outline = false;
  Color outlineColor{0.1f, 0.1f, 0.25f, 1};
  float outlineWidth = 4;  // canvas units
  // Grows or shrinks the drawn text about the rectangle's centre without changing the
  // glyphs it is drawn from: a pop animated here bakes no new font sizes on the way.
  float drawScale = 1;

  static void Describe(auto& t) {
    Graphic::Describe(t);
    t.Field("text", &Label::text);
    t.Field("fontSize", &Label::fontSize, {1, 1024});
    t.Field("alignment", &Label::alignment);
    t.Field("wordWrap", &Label::wordWrap);
    t.Field("lineSpacing", &Label::lineSpacing, {0, 10});
    t.Field("spriteSet", &Label::spriteSet);
    t.Field("font", &Label::font);
    t.Field("shadow", &Label::shadow);
    t.Field("shadowColor", &Label::shadowColor);
    t.Field("shadowOffset", &Label::shadowOffset);
    t.Field("outline", &Label::outline);
    t.Field("outlineColor", &Label::outlineColor);
    t.Field("outlineWidth", &Label::outlineWidth);
    t.Field("drawScale", &Label::drawScale);
  }

  // Lays the text out for a given on-screen scale (screen pixels per canvas unit) if
  // anything changed, and returns the result; drawing calls it with the real scale.
  const TextLayout& Layout(float pixelsPerUnit);
  const TextLayout& layout() const { return layout_; }

  void Draw(const UiDrawContext& ctx) override;

 private:
  Font* ResolveFont();
  void DrawQuads(const UiDrawContext& ctx, const TextLayout& l, Color c) const;
  TextLayout layout_;
  // What the current layout was built from.
  std::string builtText_;
  TextStyle builtStyle_;
  Vec2 builtSize_{-1, -1};
  const FontBucket* builtBucket_ = nullptr;
  const SpriteSet* builtSet_ = nullptr;
  // The font and baked size looked up last: a steady label skips both searches each frame.
  std::string resolvedName_;
  Font* resolvedFont_ = nullptr;
  bool resolved_ = false;
  float askedPixels_ = -1;
  const FontBucket* askedBucket_ = nullptr;
  std::string reportedText_;  // the text whose missing sprites were already reported
  bool reported_ = false;
};

}  // namespace hx
