// Font: a TrueType font for labels, read with stb_truetype. Glyph shapes are baked into a
// one-channel atlas texture (coverage, drawn as white with it as alpha, so a label's colour
// tints it) once per size bucket: a label asks for the pixel size it shows at, gets the nearest bucket at or
// above it, and draws that bucket's glyphs scaled to fit. Metrics are in em units (1 = the
// font size), so laying text out never depends on which bucket draws it.
//
// The default font is the rounded, bold Comfortaa: content/fonts/Comfortaa-Bold.ttf when
// the content ships it (a browser build has no system fonts), else the system's copy from
// the Debian package fonts-comfortaa, else a plainer bold font.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace hx {

class Texture;

struct Glyph {
  Vec2 uvMin{0, 0}, uvMax{0, 0};    // in the bucket's atlas, (0,0) bottom-left
  Vec2 boxMin{0, 0}, boxMax{0, 0};  // the glyph's quad from the pen on the baseline, em units, y up
  float advance = 0;                // em units
  bool empty = true;                // nothing to draw (a space)
};

// The glyphs of one font at one baked pixel size: ASCII only, or every glyph a bucket holds.
class FontBucket {
 public:
  float pixelSize = 0;
  bool beyondAscii = false;  // Latin-1 and the typographic signs too
  std::shared_ptr<Texture> atlas;
  // The glyph of a code point, or of '?' when the font has none.
  const Glyph& Find(uint32_t codepoint) const;

 private:
  friend class Font;
  std::vector<Glyph> glyphs_;
  std::array<int16_t, 256> latin_{};                 // code point -> glyph + 1 below 256
  std::vector<std::pair<uint32_t, int16_t>> extra_;  // the few above
  int16_t fallback_ = 0;
};

class Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // nullptr and one error line when the file cannot be read or is not a font.
  static std::shared_ptr<Font> Load(const std::string& path);
  // From the bytes of a font file; `name` names it in error lines.
  static std::shared_ptr<Font> FromBytes(const std::string& name, std::vector<unsigned char> bytes);
  // The game's rounded bold font, found once; nullptr and one error line when no usable
  // font is installed.
  static Font* Default();
  // A font file under the content root, read once; nullptr (logged once) when unusable.
  static Font* FromContent(std::string_view path);
  // The baked size that serves text shown at `pixelSize` pixels.
  static float BucketSizeFor(float pixelSize);

  // Baked on first use and kept. Text that is all ASCII (all the game's text) is drawn from
  // the ASCII glyphs alone, half the rasterising of a start's first frame; other text from
  // a bucket of every glyph (Latin-1 and a few typographic signs), baked when first asked.
  const FontBucket& Bucket(float pixelSize, bool beyondAscii = false);
  // Whether `text` needs a bucket beyond ASCII.
  static bool NeedsBeyondAscii(std::string_view text);
  // A bucket to lay text out with that is only measured, never drawn: advances, kerning and
  // line metrics are em units, the same in every bucket, so it holds the glyphs' metrics at
  // the smallest size and no atlas at all (nothing is rasterised for it, not even in a
  // start's first frame).
  const FontBucket& MeasuringBucket();
  // Baked buckets (the measuring one is not).
  size_t bucketCount() const { return buckets_.size(); }

  // Vertical metrics in em units: ascent above the baseline (positive), descent below it
  // (negative), and the extra gap between lines.
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  float lineGap() const { return lineGap_; }
  // Extra advance between two code points, em units (usually slightly negative).
  float Kerning(uint32_t left, uint32_t right) const;
  const std::string& path() const { return path_; }

 private:
  struct Impl;
  Font();
  std::vector<int> Codepoints(bool beyondAscii) const;  // what a bucket holds, '?' among them
  static void AddGlyph(FontBucket& bucket, uint32_t codepoint, const Glyph& glyph);
  std::unique_ptr<Impl> impl_;
  std::string path_;
  float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0;
  std::vector<std::unique_ptr<FontBucket>> buckets_;
  std::unique_ptr<FontBucket> measuring_;
};

}  // namespace hx
