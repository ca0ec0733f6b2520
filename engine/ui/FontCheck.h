// FontCheck: a TrueType file's tables measured against its size before the font library
// reads it. The library trusts every offset and count in the file, so a truncated or damaged
// font would make it read outside the bytes; this walks the same places it will read (table
// directory, character map, glyph locations and outlines, metrics, kerning) and says what
// does not fit. Kerning tables that do not fit are dropped rather than the whole font.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace hx {

struct FontCheck {
  bool usable = false;   // the font can be read safely (perhaps without kerning)
  std::string problem;   // why not, or what was dropped
  bool kernFits = true;  // the "kern" table, when present
  bool gposFits = true;  // the "GPOS" table's pair kerning, when present
};

FontCheck CheckFont(const uint8_t* data, std::size_t size);

}  // namespace hx
