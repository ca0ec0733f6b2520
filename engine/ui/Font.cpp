// stb_truetype behind the Font interface: file loading, size buckets and the glyph atlas.
// Buckets are baked with one pixel of coverage per texel and two texels between glyphs, so
// linear filtering never bleeds one glyph into the next, into an atlas as wide as the
// smallest square they fit and only as tall as they fill.
#include "engine/ui/Font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/FileBytes.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/render/Texture.h"
#include "engine/ui/FontCheck.h"

namespace hx {

struct Font::Impl {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  float emScale = 1;  // font units to em
};

namespace {

// Latin-1 plus the few typographic signs game text uses.
constexpr uint32_t kExtras[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2122};

}  // namespace

const Glyph& FontBucket::Find(uint32_t cp) const {
  if (cp < 256) {
    int16_t i = latin_[cp];
    if (i > 0) return glyphs_[static_cast<size_t>(i - 1)];
  } else {
    for (const auto& [c, i] : extra_)
      if (c == cp) return glyphs_[static_cast<size_t>(i)];
  }
  return glyphs_[static_cast<size_t>(fallback_)];
}

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path) {
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) {
    LogError("Font: cannot read " + path);
    return nullptr;
  }
  return FromBytes(path, std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

std::shared_ptr<Font> Font::FromBytes(const std::string& name, std::vector<unsigned char> bytes) {
  std::shared_ptr<Font> f(new Font());
  f->path_ = name;
  f->impl_->data = std::move(bytes);
  auto& d = f->impl_->data;
  // The font library reads wherever the file's offsets point: measure first.
  const FontCheck check = CheckFont(d.data(), d.size());
  if (!check.usable) {
    LogError("Font: " + name + " cannot be used: " + check.problem);
    return nullptr;
  }
  const int offset = stbtt_GetFontOffsetForIndex(d.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&f->impl_->info, d.data(), offset)) {
    LogError("Font: " + name + " is not a TrueType font");
    return nullptr;
  }
  if (!check.kernFits) f->impl_->info.kern = 0;
  if (!check.gposFits) f->impl_->info.gpos = 0;
  if (!check.problem.empty()) LogError("Font: " + name + ": " + check.problem);
  f->impl_->emScale = stbtt_ScaleForMappingEmToPixels(&f->impl_->info, 1.0f);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&f->impl_->info, &ascent, &descent, &gap);
  f->ascent_ = static_cast<float>(ascent) * f->impl_->emScale;
  f->descent_ = static_cast<float>(descent) * f->impl_->emScale;
  f->lineGap_ = static_cast<float>(gap) * f->impl_->emScale;
  return f;
}

namespace {

// A font file under the content root; nullptr and `why` when it cannot be read.
std::shared_ptr<Font> FromContentRoot(std::string_view path, std::string& why) {
  const ContentRoot& root = AssetDatabase::Default().content();
  std::string key, bytes;
  if (!root.Normalize(path, key, why) || !root.Read(key, bytes, why)) return nullptr;
  return Font::FromBytes(root.DisplayPath(key), std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

}  // namespace

Font* Font::Default() {
  static std::shared_ptr<Font> font = [] {
    std::string why;
    if (auto f = FromContentRoot("fonts/Comfortaa-Bold.ttf", why)) return f;
    const std::string candidates[] = {
        "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
        "/usr/share/fonts/truetype/baloo/Baloo2-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    };
    for (const std::string& path : candidates) {
      if (!std::ifstream(path, std::ios::binary)) continue;
      if (auto f = Load(path)) return f;
    }
    LogError("Font: no label font found; install fonts-comfortaa");
    return std::shared_ptr<Font>();
  }();
  return font.get();
}

Font* Font::FromContent(std::string_view path) {
  static std::vector<std::pair<std::string, std::shared_ptr<Font>>> loaded;
  for (const auto& [p, f] : loaded)
    if (p == path) return f.get();
  std::string why;
  std::shared_ptr<Font> f = FromContentRoot(path, why);
  if (!f && !why.empty())
    LogError("Font: cannot read " + AssetDatabase::Default().content().DisplayPath(path) + ": " + why);
  loaded.emplace_back(std::string(path), f);
  return f.get();
}

float Font::BucketSizeFor(float px) {
  // Four sizes to an octave (8, 10, 12, 14, 16, 20, ... 256): text is drawn from at most
  // 19 % larger glyphs, which filtering hides, and a label whose scale animates (a pill
  // popping in) passes through a handful of buckets instead of baking an atlas for every
  // pixel size on its way. Twenty-one buckets at most, whatever the game animates.
  if (!(px > 8)) return 8;
  if (px >= 256) return 256;
  const float step = std::ceil(4.0f * std::log2(px / 8.0f) - 1e-4f);
  return std::max(px, std::ceil(8.0f * std::exp2(step / 4.0f) - 1e-3f));
}

float Font::Kerning(uint32_t left, uint32_t right) const {
  return static_cast<float>(
             stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left), static_cast<int>(right))) *
         impl_->emScale;
}

bool Font::NeedsBeyondAscii(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

std::vector<int> Font::Codepoints(bool beyondAscii) const {
  std::vector<int> codepoints;
  const uint32_t end = beyondAscii ? 256 : 127;
  for (uint32_t c = 32; c < end; ++c)
    if ((c < 127 || c >= 160) && stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(c)) != 0)
      codepoints.push_back(static_cast<int>(c));
  if (beyondAscii)
    for (uint32_t c : kExtras)
      if (stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(c)) != 0) codepoints.push_back(static_cast<int>(c));
  if (stbtt_FindGlyphIndex(&impl_->info, '?') == 0) codepoints.push_back('?');  // the font's own "missing" box
  return codepoints;
}

void Font::AddGlyph(FontBucket& bucket, uint32_t cp, const Glyph& g) {
  const auto index = static_cast<int16_t>(bucket.glyphs_.size());
  bucket.glyphs_.push_back(g);
  if (cp < 256) bucket.latin_[cp] = static_cast<int16_t>(index + 1);
  else bucket.extra_.emplace_back(cp, index);
  if (cp == '?') bucket.fallback_ = index;
}

const FontBucket& Font::MeasuringBucket() {
  if (measuring_) return *measuring_;
  // The packer's own sums (scale times the advance, over the size), so that the smallest
  // bucket measures to the bit what a baked one of its size would.
  const float px = BucketSizeFor(0);
  const float scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, px);
  const float inv = 1.0f / px;
  auto bucket = std::make_unique<FontBucket>();
  bucket->pixelSize = px;
  bucket->beyondAscii = true;
  for (int cp : Codepoints(true)) {
    const int glyph = stbtt_FindGlyphIndex(&impl_->info, cp);
    int advance = 0, bearing = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, glyph, &advance, &bearing);
    stbtt_GetGlyphBitmapBox(&impl_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    Glyph g;
    g.advance = scale * static_cast<float>(advance) * inv;
    g.empty = x1 <= x0 || y1 <= y0;
    g.boxMin = Vec2(static_cast<float>(x0), static_cast<float>(-y1)) * inv;
    g.boxMax = Vec2(static_cast<float>(x1), static_cast<float>(-y0)) * inv;
    AddGlyph(*bucket, static_cast<uint32_t>(cp), g);
  }
  if (bucket->glyphs_.empty()) bucket->glyphs_.push_back(Glyph{});
  measuring_ = std::move(bucket);
  return *measuring_;
}

const FontBucket& Font::Bucket(float pixelSize, bool beyondAscii) {
  const float px = BucketSizeFor(pixelSize);
  for (const auto& b : buckets_)
    if (b->pixelSize == px && b->beyondAscii == beyondAscii) return *b;

  std::vector<int> codepoints = Codepoints(beyondAscii);

  std::vector<stbtt_packedchar> packed(codepoints.size());
  std::vector<unsigned char> alpha;
  int size = 256;
  for (;; size *= 2) {
    alpha.assign(static_cast<size_t>(size) * static_cast<size_t>(size), 0);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, alpha.data(), size, size, 0, 2, nullptr)) break;
    stbtt_PackSetOversampling(&pc, 1, 1);
    stbtt_pack_range range{};
    range.font_size = STBTT_POINT_SIZE(px);
    range.array_of_unicode_codepoints = codepoints.data();
    range.num_chars = static_cast<int>(codepoints.size());
    range.chardata_for_range = packed.data();
    const int ok = stbtt_PackFontRanges(&pc, impl_->data.data(), 0, &range, 1);
    stbtt_PackEnd(&pc);
    if (ok || size >= 4096) break;
  }

  // The packer fills rows from the top: the atlas ends below the lowest glyph (one blank row
  // under it, as between glyphs), not at the square's bottom, which is mostly empty.
  int height = 1;
  for (const stbtt_packedchar& p : packed) height = std::max(height, static_cast<int>(p.y1) + 1);
  height = std::min(height, size);
  alpha.resize(static_cast<size_t>(size) * static_cast<size_t>(height));
  alpha.shrink_to_fit();  // held until drawn, and a bucket only measured with is never drawn
  auto bucket = std::make_unique<FontBucket>();
  bucket->pixelSize = px;
  bucket->beyondAscii = beyondAscii;
  bucket->atlas = Texture::FromAlpha(size, height, std::move(alpha));
  const float inv = 1.0f / px, tw = static_cast<float>(size), th = static_cast<float>(height);
  for (size_t i = 0; i < codepoints.size(); ++i) {
    const stbtt_packedchar& p = packed[i];
    Glyph g;
    g.advance = p.xadvance * inv;
    g.empty = p.x1 <= p.x0 || p.y1 <= p.y0;
    g.boxMin = Vec2(p.xoff, -p.yoff2) * inv;
    g.boxMax = Vec2(p.xoff2, -p.yoff) * inv;
    g.uvMin = Vec2(static_cast<float>(p.x0) / tw, 1.0f - static_cast<float>(p.y1) / th);
    g.uvMax = Vec2(static_cast<float>(p.x1) / tw, 1.0f - static_cast<float>(p.y0) / th);
    AddGlyph(*bucket, static_cast<uint32_t>(codepoints[i]), g);
  }
  if (bucket->glyphs_.empty()) bucket->glyphs_.push_back(Glyph{});
  buckets_.push_back(std::move(bucket));
  return *buckets_.back();
}

}  // namespace hx
