// Label layout caching and drawing. The cache key is everything Build reads, compared each
// frame: a steady label costs a few comparisons and its quads.
#include "engine/ui/Label.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/BuiltinIcons.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

namespace hx {

// Lays out a label's text when needed and emits its glyphs and inline sprites as quads. Draw calls
// Layout with the screen scale, then DrawQuads with the result. Layout goes through two caches:
// the font and its baked bucket, looked up again when the name, pixel size or character range
// changes, and the finished layout, rebuilt when an input differs. A new font name clears the
// remembered bucket, since that belongs to the previous font.
Font* Label::ResolveFont() {
  if (!resolved_ || resolvedName_ != font) {
    resolvedFont_ = font.empty() ? Font::Default() : Font::FromContent(font);
    resolvedName_ = font;
    resolved_ = true;
    askedBucket_ = nullptr;
  }
  return resolvedFont_;
}

const TextLayout& Label::Layout(float pixelsPerUnit) {
  Font* f = ResolveFont();
  auto* rt = GetComponent<RectTransform>();
  // With no font or rectangle the previous layout is returned as it stands, empty if none was
  // built.
  if (!f || !rt) return layout_;
  const float pixels = fontSize * pixelsPerUnit;
  // Compared once a frame: the text is unchanged in nearly every frame.
  const bool sameText = builtText_ == text;
  // For unchanged text the answer is read from the bucket it was built with, which saves scanning
  // the string.
  const bool beyondAscii = builtBucket_ && sameText ? builtBucket_->beyondAscii : Font::NeedsBeyondAscii(text);
  if (!askedBucket_ || askedPixels_ != pixels || askedBucket_->beyondAscii != beyondAscii) {
    askedBucket_ = &f->Bucket(pixels, beyondAscii);  // buckets live as long as their font, which is kept
    askedPixels_ = pixels;
  }
  const FontBucket& bucket = *askedBucket_;
  const SpriteSet* set = spriteSet ? spriteSet : &BuiltinIcons::Set();
  const TextStyle style{fontSize, alignment, wordWrap, lineSpacing};
  const Vec2 size = rt->rect().size;
  const bool same = builtBucket_ == &bucket && builtSet_ == set && builtSize_ == size && sameText &&
                    builtStyle_.fontSize == style.fontSize && builtStyle_.alignment == style.alignment &&
                    builtStyle_.wordWrap == style.wordWrap && builtStyle_.lineSpacing == style.lineSpacing;
  if (same) return layout_;
  layout_.Build(text, *f, bucket, set, style, rt->rect());
  builtText_ = text;
  builtStyle_ = style;
  builtSize_ = size;
  builtBucket_ = &bucket;
  builtSet_ = set;
  // The text is remembered, so a resize that rebuilds the same text doesn't log again. The flag
  // tells "nothing reported yet" from a report on an empty string.
  if (!layout_.missingSprites().empty() && !(reported_ && reportedText_ == text)) {
    reported_ = true;
    reportedText_ = text;
    const int index = layout_.missingSprites().front();
    // A negative index marks a tag that asked for its sprite by name.
    const std::string which = index >= 0 ? std::to_string(index) : std::string("by that name");
    LogError("Label " + gameObject().name() + ": no sprite " + which + " in sprite set " + set->name() + " (text \"" +
             text + "\")");
  }
  return layout_;
}

void Label::Draw(const UiDrawContext& ctx) {
  const Color c = FinalColor(ctx);
  // Written as a negation so that a NaN scale is rejected too.
  if (c.a <= 0 || text.empty() || !(drawScale > 0)) return;
  const TextLayout& l = Layout(ctx.pixelsPerUnit);
  if (drawScale != 1) {
    if (auto* rt = GetComponent<RectTransform>()) {
      UiDrawContext scaled = ctx;
      const Vec2 centre = rt->rect().center();
      // Moves the origin so the centre stays put while the axes scale. With the centre at x = 100
      // and a scale of 1.5, the origin moves by -50 and the centre lands at -50 + 150 = 100.
      // pixelsPerUnit is left alone, as Layout has already picked the glyphs.
      scaled.origin = ctx.ToScreen(centre * (1 - drawScale));
      scaled.axisX = ctx.axisX * drawScale;
      scaled.axisY = ctx.axisY * drawScale;
      DrawQuads(scaled, l, c);
      return;
    }
  }
  DrawQuads(ctx, l, c);
}

void Label::DrawQuads(const UiDrawContext& ctx, const TextLayout& l, Color c) const {
  // Shadows for the whole text go first, then outlines, then the glyphs, so one letter's shadow or
  // outline can't cover its neighbour. Inline sprites get neither.
  if (shadow) {
    // Multiplying by the label's alpha fades the shadow with the text: 0.45 at half alpha gives
    // 0.225.
    const Color sc{shadowColor.r, shadowColor.g, shadowColor.b, shadowColor.a * c.a};
    for (const TextQuad& q : l.quads())
      if (!q.sprite) EmitQuad(ctx, q.texture, q.min + shadowOffset, q.max + shadowOffset, q.uvMin, q.uvMax, sc);
  }
  if (outline && outlineWidth > 0) {
    // Eight copies round the glyph: a ring thick enough at HUD sizes, with no extra atlas.
    const Color oc{outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * c.a};
    // Keeps diagonal copies as far out as the straight ones: a width of 4 moves them about 2.83 on
    // each axis.
    constexpr float kDiagonal = 0.7071f;
    const Vec2 ring[8] = {{1, 0},
                          {-1, 0},
                          {0, 1},
                          {0, -1},
                          {kDiagonal, kDiagonal},
                          {-kDiagonal, kDiagonal},
                          {kDiagonal, -kDiagonal},
                          {-kDiagonal, -kDiagonal}};
    for (const Vec2& d : ring) {
      const Vec2 o = d * outlineWidth;
      for (const TextQuad& q : l.quads())
        if (!q.sprite) EmitQuad(ctx, q.texture, q.min + o, q.max + o, q.uvMin, q.uvMax, oc);
    }
  }
  // Sprites keep their own colours; only the label's alpha reaches them.
  const Color spriteColor{1, 1, 1, c.a};
  for (const TextQuad& q : l.quads())
    EmitQuad(ctx, q.texture, q.min, q.max, q.uvMin, q.uvMax, q.sprite ? spriteColor : c);
}

}  // namespace hx
