// The hex-map reader and the ground expansion.
#include "HexMap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace citygen {

namespace {

// Turns map text into a checked HexMap and then into the JSON ground template. ParseMap reads line
// by line, first declarations and then, after "map", only rows; each fault leaves through this
// function, whose false result the caller returns directly. BuildGround repeats none of those
// checks: it counts on at least one row and on every character but '.' leading to a declared tile,
// so it must be given a map that parsed.
bool Fail(std::string& error, const std::string& file, int line, const std::string& what) {
  error = file + ":" + std::to_string(line) + ": " + what;
  return false;
}

// A whole word as a finite number within [-limit, limit].
bool Number(const std::string& word, double limit, double& out) {
  // strtod on an empty word converts nothing and stops at the terminator, which would pass below
  // as 0.
  if (word.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(word.c_str(), &end);
  // "1.0x" stops at the x and fails the first test. strtod accepts "inf" and "nan", so they need
  // the second, and 1e308 is finite but over the limit.
  if (*end != '\0' || !std::isfinite(v) || std::fabs(v) > limit) return false;
  out = v;
  return true;
}

// Streams print 100 as "100", where std::to_string would give "100.000000" in the error messages.
std::string Format(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// Tile and spot characters are visible ASCII; they go into object names.
bool TileChar(const std::string& word) { return word.size() == 1 && word[0] > ' ' && word[0] < 0x7f; }

// The template goes into JSON text, which must be UTF-8 (the JSON writer refuses anything
// else): each character in its shortest form, no surrogate halves, nothing past U+10FFFF,
// and no control characters.
bool Utf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and break the
    // comparisons.
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      if (c < 0x20 || c == 0x7f) return false;
      ++i;
      continue;
    }
    // The lead byte gives the length, and the range its first continuation byte may take.
    size_t n = 0;
    unsigned char low = 0x80, high = 0xbf;
    if (c >= 0xc2 && c <= 0xdf) {
      n = 2;
    } else if (c >= 0xe0 && c <= 0xef) {
      n = 3;
      if (c == 0xe0) low = 0xa0;   // shorter forms
      if (c == 0xed) high = 0x9f;  // surrogate halves
    } else if (c >= 0xf0 && c <= 0xf4) {
      n = 4;
      if (c == 0xf0) low = 0x90;   // shorter forms
      if (c == 0xf4) high = 0x8f;  // past U+10FFFF
    }
    // n is still 0 for bytes that cannot start a character: stray continuation bytes, c0 and c1
    // (which start only overlong forms) and f5 upwards. The length test must come before the loop,
    // which reads up to s[i + n - 1].
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k) {
      const auto b = static_cast<unsigned char>(s[i + k]);
      // Only the first continuation byte has the narrowed range. For ed a0 80, high is 9f, so a0
      // is refused; after any other lead from e1 to ef it would pass.
      if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xbf)) return false;
    }
    i += n;
  }
  return true;
}

// Three decimals, so 1.7320508 is written as 1.732.
double Round(double v) { return std::round(v * 1000.0) / 1000.0; }

}  // namespace

bool ParseMap(const std::string& text, const std::string& file, HexMap& out, std::string& error) {
  if (text.size() > kMaxMapBytes)
    return Fail(error, file, 0, "the map is larger than " + std::to_string(kMaxMapBytes) + " bytes");
  std::istringstream in(text);
  std::string line;
  int n = 0;
  bool inMap = false;
  while (std::getline(in, line)) {
    ++n;
    // Comments are cut before the line is split, also within the map, so '#' can never be drawn as
    // a tile.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    if (inMap) {
      // Splitting on spaces drops a row's indent, so it is only for the reader; BuildGround shifts
      // rows by their index.
      std::vector<char> row;
      std::string cell;
      while (words >> cell) {
        if (!TileChar(cell)) return Fail(error, file, n, "a tile is one visible ASCII character");
        char c = cell[0];
        // '.' is a gap. It stays in the row so that the tiles after it keep their columns.
        if (c != '.' && !out.tiles.count(c) && !out.spots.count(c))
          return Fail(error, file, n, std::string("unknown tile '") + c + "'");
        if (row.size() == kMaxColumns)
          return Fail(error, file, n, "a row has more than " + std::to_string(kMaxColumns) + " tiles");
        row.push_back(c);
      }
      // Blank and comment-only lines are not rows and do not change which rows count as odd. An
      // empty row has to be drawn with '.'.
      if (row.empty()) continue;
      if (out.rows.size() == kMaxRows)
        return Fail(error, file, n, "the map has more than " + std::to_string(kMaxRows) + " rows");
      out.rows.push_back(row);
      continue;
    }
    std::string word;
    if (!(words >> word)) continue;
    std::string extra;
    if (word == "size") {
      std::string value;
      words >> value;
      // Number stores the size before the second test reads it. A missing value leaves the word
      // empty, which Number refuses.
      if (!Number(value, kMaxTileSize, out.size) || out.size <= 0)
        return Fail(error, file, n,
                    "size needs a number above 0 and at most " + Format(kMaxTileSize) + ": '" + value + "'");
    } else if (word == "tile") {
      std::string c, tpl, height;
      TileKind kind;
      if (!(words >> c >> tpl) || !TileChar(c)) return Fail(error, file, n, "tile CHAR TEMPLATE [HEIGHT]");
      if (!Utf8(tpl)) return Fail(error, file, n, "a template path is UTF-8 text");
      if (words >> height && !Number(height, kMaxHeight, kind.height))
        return Fail(error, file, n,
                    "a tile's height is a number from -" + Format(kMaxHeight) + " to " + Format(kMaxHeight) + ": '" +
                        height + "'");
      kind.templatePath = tpl;
      out.tiles[c[0]] = kind;
    } else if (word == "spot") {
      std::string c, base;
      // The base must be a declared tile and not another spot, so BuildGround needs only one step
      // from letter to tile.
      if (!(words >> c >> base) || !TileChar(c) || !TileChar(base) || !out.tiles.count(base[0]))
        return Fail(error, file, n, "spot LETTER TILECHAR (a tile declared before)");
      out.spots[c[0]] = base[0];
    } else if (word == "map") {
      inMap = true;
    } else {
      return Fail(error, file, n, "unknown line '" + word + "'");
    }
    if (words >> extra) return Fail(error, file, n, "unexpected '" + extra + "' at the end of the line");
  }
  // This also catches a text without a "map" line; the line reported is the last one read.
  if (out.rows.empty()) return Fail(error, file, n, "the map has no rows");
  return true;
}

nlohmann::ordered_json BuildGround(const HexMap& m) {
  const double w = std::sqrt(3.0) * m.size;  // distance between neighbours in a row
  const double h = 1.5 * m.size;             // distance between rows
  size_t cols = 0;
  for (auto& r : m.rows) cols = std::max(cols, r.size());
  // Half the span of the tile centres, with the odd rows' half-tile shift included. With 4 columns
  // and size 1, w is 1.732 and cx is 3.5 * 1.732 / 2 = 3.031, so an even row starts at x = -3.031
  // and a full odd row ends at +3.031.
  const double cx = (static_cast<double>(cols) - 0.5) * w / 2.0;
  // Needs at least one row, as the unsigned subtraction would wrap at zero. Two rows of size 1
  // give cz = 0.75 and z = 0.75 and -0.75.
  const double cz = static_cast<double>(m.rows.size() - 1) * h / 2.0;

  // The ordered JSON type keeps keys in the order they are set, so the order of the assignments
  // below is the order in the written file, which citygen --check compares as text.
  nlohmann::ordered_json tiles = nlohmann::ordered_json::array();
  nlohmann::ordered_json spots = nlohmann::ordered_json::array();
  int count = 0;
  for (size_t r = 0; r < m.rows.size(); ++r) {
    for (size_t c = 0; c < m.rows[r].size(); ++c) {
      char ch = m.rows[r][c];
      if (ch == '.') continue;
      char base = m.spots.count(ch) ? m.spots.at(ch) : ch;
      const TileKind& kind = m.tiles.at(base);
      // The first line of the map is the far side of the city (+z).
      double x = Round(static_cast<double>(c) * w + ((r & 1) ? w / 2 : 0) - cx);
      double z = Round(cz - static_cast<double>(r) * h);
      nlohmann::ordered_json tile;
      // Named by grid place and not by count, so a gap leaves the names of the other tiles alone.
      tile["name"] = "tile_" + std::to_string(r) + "_" + std::to_string(c);
      tile["template"] = kind.templatePath;
      tile["position"] = {x, Round(kind.height), z};
      tiles.push_back(tile);
      ++count;
      // Only a spot has a base that differs from its drawn character. Its object gets the position
      // of the tile built under it.
      if (base != ch) {
        nlohmann::ordered_json spot;
        spot["name"] = std::string("spot_") + ch;
        spot["position"] = {x, Round(kind.height), z};
        spots.push_back(spot);
      }
    }
  }
  nlohmann::ordered_json root;
  root["name"] = "Ground";
  root["children"] = nlohmann::ordered_json::array();
  nlohmann::ordered_json tilesObj;
  tilesObj["name"] = "Tiles";
  tilesObj["children"] = tiles;
  nlohmann::ordered_json spotsObj;
  spotsObj["name"] = "Spots";
  spotsObj["children"] = spots;
  root["children"].push_back(tilesObj);
  root["children"].push_back(spotsObj);
  nlohmann::ordered_json out;
  out["generatedBy"] = "tools/citygen from the map file; edit the map, not this file";
  out["tileCount"] = count;
  out["root"] = root;
  return out;
}

}  // namespace citygen
