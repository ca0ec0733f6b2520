// Text to quads in three steps: parse into items (glyphs, spaces, sprites, line feeds) with
// em-unit advances, break the items into lines, then place each line by the alignment.
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cctype>

#include "engine/ui/Font.h"
#include "engine/ui/SpriteSet.h"

namespace hx {

namespace {

// Space either side of an inline sprite, em units.
constexpr float kSpritePad = 0.06f;

// One code point from UTF-8; malformed bytes come out as U+FFFD one byte at a time.
uint32_t DecodeUtf8(std::string_view s, size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  // True only when byte k exists and has the form 10xxxxxx. The && chains below stop at the first
  // failure, so a sequence cut short by the end of the string is never read past it.
  auto cont = [&](size_t k) { return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80; };
  auto bits = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(s[i + k]) & 0x3F); };
  // These defaults stand for a stray continuation byte or a broken sequence. Consuming one byte
  // keeps the caller's loop moving: E2 82 at the end of the text gives two U+FFFD.
  uint32_t cp = 0xFFFD;
  size_t len = 1;
  // The lead byte's low bits go on top and each following byte adds six: C3 A9 becomes (3 << 6) |
  // 0x29 = 0xE9.
  if (b0 < 0x80) cp = b0;
  else if ((b0 & 0xE0) == 0xC0 && cont(1)) cp = ((b0 & 0x1Fu) << 6) | bits(1), len = 2;
  else if ((b0 & 0xF0) == 0xE0 && cont(1) && cont(2)) cp = ((b0 & 0x0Fu) << 12) | (bits(1) << 6) | bits(2), len = 3;
  else if ((b0 & 0xF8) == 0xF0 && cont(1) && cont(2) && cont(3))
    cp = ((b0 & 0x07u) << 18) | (bits(1) << 12) | (bits(2) << 6) | bits(3), len = 4;
  i += len;
  return cp;
}

// A sprite tag at s[i] ('<'): its value (digits or a name) and its length, or 0.
size_t ParseSpriteTag(std::string_view s, size_t i, std::string_view& value) {
  std::string_view rest = s.substr(i);
  size_t at = 0;
  if (rest.starts_with("<sprite=")) at = 8;
  else if (rest.starts_with("<sprite name=")) at = 13;
  else return 0;
  const bool quoted = at < rest.size() && rest[at] == '"';
  if (quoted) ++at;
  const size_t start = at;
  while (at < rest.size() && rest[at] != '>' && rest[at] != '"') ++at;
  // The value is a view into the caller's text, without quotes. It is set even when the checks
  // below reject the tag, so it means something only with a non-zero result.
  value = rest.substr(start, at - start);
  if (quoted) {
    if (at >= rest.size() || rest[at] != '"') return 0;
    ++at;
  }
  if (at >= rest.size() || rest[at] != '>' || value.empty()) return 0;
  // at is the index of '>', so one more covers the whole tag: for <sprite=12> the scan runs from 8
  // to 10 and the length is 11.
  return at + 1;
}

}  // namespace

void TextLayout::Parse(std::string_view text, Font& font, const FontBucket& bucket, const SpriteSet* sprites) {
  // Room for a HUD counter's usual text at once, so a count that gains a digit mid-game
  // does not have to grow the buffers then.
  if (items_.capacity() < 32) {
    items_.reserve(32);
    quads_.reserve(32);
    lines_.reserve(4);
  }
  items_.clear();
  missing_.clear();
  const float spriteHeight = font.ascent() - font.descent();
  uint32_t prev = 0;  // the glyph before, for kerning
  size_t i = 0;
  while (i < text.size()) {
    const char ch = text[i];
    if (ch == '<') {
      std::string_view value;
      // Length 0 means this is not a well-formed sprite tag, and the '<' falls through to be
      // decoded as an ordinary character.
      if (size_t len = ParseSpriteTag(text, i, value)) {
        i += len;
        // Clearing prev stops kerning between the glyphs on either side of a tag.
        prev = 0;
        int index = -1;
        const bool numeric =
            std::all_of(value.begin(), value.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
        // At most eight digits are converted, so the largest index, 99999999, fits in an int. A
        // longer run of digits is looked up as a name.
        if (numeric && value.size() < 9) {
          index = 0;
          for (char c : value) index = index * 10 + (c - '0');
        } else if (sprites) {
          index = sprites->IndexOf(value);
        }
        Sprite sprite;
        // The height test guards the division below. A 64 by 32 sprite has aspect 2 and advances
        // twice the sprite height plus 0.12 em of padding. The item keeps a raw texture pointer,
        // which does not keep the texture alive.
        if (index >= 0 && sprites && sprites->Get(index, sprite) && sprite.size.y > 0) {
          const float aspect = sprite.size.x / sprite.size.y;
          items_.push_back({Kind::Sprite, 0, spriteHeight * aspect + 2 * kSpritePad, 0, sprite.texture.get(),
                            sprite.uvMin, sprite.uvMax, aspect});
        } else {
          missing_.push_back(numeric ? index : -1);
          items_.push_back({Kind::Nothing, 0, 0, 0, nullptr, {}, {}, 0});
        }
        continue;
      }
    }
    if (ch == '\n') {
      items_.push_back({Kind::Newline, '\n', 0, 0, nullptr, {}, {}, 0});
      prev = 0;
      ++i;
      continue;
    }
    // Dropped without an item, so CR LF makes a single line break.
    if (ch == '\r') {
      ++i;
      continue;
    }
    uint32_t cp = DecodeUtf8(text, i);
    if (cp == '\t') cp = ' ';
    const Glyph& g = bucket.Find(cp);
    // Kerning is stored on the later glyph of the pair, which lets a line that starts there leave
    // it out.
    const float kern = prev ? font.Kerning(prev, cp) : 0.0f;
    const Kind kind = cp == ' ' || cp == 0xA0 ? Kind::Space : Kind::Glyph;
    items_.push_back({kind, cp, g.advance, kern, nullptr, {}, {}, 0});
    prev = cp;
  }
}

// Greedy breaking in em units. Lines are half-open item ranges, and the space or line feed that
// ends a line belongs to neither neighbour. With width 5 and every advance 1, "aaa bbb" overflows
// at the second b: the line {0, 3} is stored, the next begins at item 4, and x is rebuilt as 1
// before that b is added.
void TextLayout::BreakLines(float width, bool wrap) {
  lines_.clear();
  const size_t n = items_.size();
  size_t begin = 0, lastSpace = SIZE_MAX;
  float x = 0;
  auto step = [&](size_t j, size_t lineBegin) { return items_[j].advance + (j == lineBegin ? 0 : items_[j].kern); };
  for (size_t i = 0; i < n; ++i) {
    const Item& it = items_[i];
    if (it.kind == Kind::Newline) {
      lines_.push_back({begin, i});
      begin = i + 1, x = 0, lastSpace = SIZE_MAX;
      continue;
    }
    float adv = step(i, begin);
    // Spaces never force a break, so they may hang past the edge. Requiring i > begin leaves at
    // least one item on a line, even when the box is narrower than a glyph.
    if (wrap && it.kind != Kind::Space && x + adv > width && i > begin) {
      if (lastSpace != SIZE_MAX && lastSpace >= begin) {
        lines_.push_back({begin, lastSpace});
        begin = lastSpace + 1;
        x = 0;
        // The items after the space move to the new line and are measured again, because the first
        // of them now loses its kerning.
        for (size_t j = begin; j < i; ++j) x += step(j, begin);
      } else {
        lines_.push_back({begin, i});  // one word wider than the box: break inside it
        begin = i, x = 0;
      }
      lastSpace = SIZE_MAX;
      // Item i may have become the first of its line, where its kerning no longer counts.
      adv = step(i, begin);
    }
    if (it.kind == Kind::Space) lastSpace = i;
    x += adv;
  }
  // Runs for every text, so there is at least one line: empty text gives {0, 0}, and a final line
  // feed leaves an empty last line.
  lines_.push_back({begin, n});
}

float TextLayout::LineWidth(const Line& line) const {
  float pen = 0, end = 0;
  for (size_t j = line.begin; j < line.end; ++j) {
    // Must add up exactly as the pen does in Build, or aligned lines would be placed by a wrong
    // width.
    pen += items_[j].advance + (j == line.begin ? 0 : items_[j].kern);
    if (items_[j].kind != Kind::Space && items_[j].kind != Kind::Nothing) end = pen;  // trailing spaces do not count
  }
  return end;
}

void TextLayout::Build(std::string_view text, Font& font, const FontBucket& bucket, const SpriteSet* sprites,
                       const TextStyle& style, const Rect& box) {
  quads_.clear();
  const float fs = style.fontSize;
  Parse(text, font, bucket, sprites);
  // Items are measured in ems, so the box width is divided by the font size to match.
  BreakLines(fs > 0 ? box.size.x / fs : 0, style.wordWrap);

  const float asc = font.ascent() * fs, desc = font.descent() * fs;
  lineHeight_ = (font.ascent() - font.descent() + font.lineGap()) * fs * style.lineSpacing;
  const Vec2 f = AlignmentFactors(style.alignment);
  // BreakLines leaves at least one line, so this unsigned subtraction cannot wrap.
  const float n1 = static_cast<float>(lines_.size() - 1);
  const float block = asc - desc + n1 * lineHeight_;  // first ascent to last descent
  // y grows upwards, so f.y shares out the space below the block. With a box height of 100, a
  // block of 40 and f.y = 0.5, the block's top lies 30 + 40 = 70 above the box's bottom edge.
  const float top = box.min.y + (box.size.y - block) * f.y + block;
  const float base0 = top - asc;

  Vec2 lo(1e30f), hi(-1e30f);
  for (size_t k = 0; k < lines_.size(); ++k) {
    const Line& line = lines_[k];
    const float baseline = base0 - static_cast<float>(k) * lineHeight_;
    const float width = LineWidth(line) * fs;
    // A line wider than the box makes the free space negative: centred text sticks out equally on
    // both sides, right-aligned text to the left.
    const float x0 = box.min.x + (box.size.x - width) * f.x;
    lo = glm::min(lo, Vec2(x0, baseline + desc));
    hi = glm::max(hi, Vec2(x0 + width, baseline + asc));
    float pen = x0;
    for (size_t j = line.begin; j < line.end; ++j) {
      const Item& it = items_[j];
      if (j != line.begin) pen += it.kern * fs;
      if (it.kind == Kind::Glyph) {
        const Glyph& g = bucket.Find(it.codepoint);
        // An empty glyph gets no quad, but the pen still moves by its advance.
        if (!g.empty) {
          const Vec2 at(pen, baseline);
          quads_.push_back({bucket.atlas.get(), at + g.boxMin * fs, at + g.boxMax * fs, g.uvMin, g.uvMax, false});
        }
      } else if (it.kind == Kind::Sprite) {
        // The sprite spans descent to ascent. Its width, h * aspect, plus a pad on each side
        // equals the advance Parse gave it.
        const float h = asc - desc;
        const Vec2 at(pen + kSpritePad * fs, baseline + desc);
        quads_.push_back({it.texture, at, at + Vec2(h * it.aspect, h), it.uvMin, it.uvMax, true});
      }
      pen += it.advance * fs;
    }
  }
  bounds_ = Rect::FromMinMax(lo, hi);
}

}  // namespace hx
