// Fuzz target for fonts: the input is a font file. It is measured as the game measures a font
// before use, and only a font that passes goes on to what the game then does with one: the
// font library's set-up, metrics, glyph lookups over the characters game text uses, kerning,
// and baking a small atlas. The library is compiled into this target (with the sanitizers), so
// a read outside the font's bytes is a finding.
#define STB_RECT_PACK_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/ui/FontCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const hx::FontCheck check = hx::CheckFont(data, size);
  if (!check.usable) return 0;
  std::vector<unsigned char> bytes(data, data + size);
  stbtt_fontinfo info{};
  const int offset = stbtt_GetFontOffsetForIndex(bytes.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&info, bytes.data(), offset)) return 0;
  if (!check.kernFits) info.kern = 0;
  if (!check.gposFits) info.gpos = 0;
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  (void)stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
  std::vector<int> codepoints;
  for (int c = 32; c < 256; ++c)
    if (stbtt_FindGlyphIndex(&info, c) != 0) codepoints.push_back(c);
  for (int c : {0x2013, 0x20AC, 0x1F600, 0x10FFFF}) (void)stbtt_FindGlyphIndex(&info, c);
  for (size_t i = 0; i + 1 < codepoints.size() && i < 64; ++i) {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info, codepoints[i], &advance, &bearing);
    (void)stbtt_GetCodepointKernAdvance(&info, codepoints[i], codepoints[i + 1]);
  }
  if (codepoints.empty()) return 0;
  std::vector<unsigned char> atlas(256 * 256);
  stbtt_pack_context pc;
  if (!stbtt_PackBegin(&pc, atlas.data(), 256, 256, 0, 2, nullptr)) return 0;
  stbtt_pack_range range{};
  range.font_size = STBTT_POINT_SIZE(12);
  range.array_of_unicode_codepoints = codepoints.data();
  range.num_chars = static_cast<int>(codepoints.size());
  std::vector<stbtt_packedchar> packed(codepoints.size());
  range.chardata_for_range = packed.data();
  stbtt_PackFontRanges(&pc, bytes.data(), 0, &range, 1);
  stbtt_PackEnd(&pc);
  return 0;
}
