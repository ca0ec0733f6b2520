// HexMap: the hex-map format of citygen (see citygen.cpp) read from text and expanded into a
// ground template. Every number must be finite and within its range and the map within its
// size limits, so whatever a map says, the template has real positions and a bounded size.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace citygen {

struct TileKind {
  std::string templatePath;
  double height = 0;
};

struct HexMap {
  double size = 1.0;
  std::map<char, TileKind> tiles;
  std::map<char, char> spots;  // spot letter -> tile char it is built as
  std::vector<std::vector<char>> rows;
};

// Limits far beyond any city: a tile's radius and height in world units, the grid's rows and
// columns, the bytes of a map file.
inline constexpr double kMaxTileSize = 100;
inline constexpr double kMaxHeight = 100;
inline constexpr size_t kMaxRows = 512;
inline constexpr size_t kMaxColumns = 512;
inline constexpr size_t kMaxMapBytes = 1u << 20;

// Reads a map's text; false with `error` ("FILE:LINE: what") at the first fault.
bool ParseMap(const std::string& text, const std::string& file, HexMap& out, std::string& error);

// The ground template of a map that parsed.
nlohmann::ordered_json BuildGround(const HexMap& map);

}  // namespace citygen
