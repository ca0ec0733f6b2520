// citygen: expands a readable ASCII hex map into the template of a city's ground.
//
// A map file names a template per character, then draws the city one row per line, tiles
// separated by spaces, odd rows indented by one space so the file looks like the hexagon
// grid it describes (pointy-top hexagons, odd rows shifted right by half a tile):
//
//   size 1.0                      # centre-to-corner radius of a tile, world units
//   tile G templates/tiles/grass.json 0.0     # char, template, height of the tile top
//   spot a R                      # a named spot: drawn as 'a', built as tile 'R'
//   map
//   G G R G
//    G R R G
//
// The output is a template whose root "Ground" holds one child per tile, centred on the
// world origin, and a "Spots" child holding an empty object per spot letter, so scene
// authors place senders and receivers with the same numbers the tiles use.
//
//   build/citygen MAP OUT.json          writes the template
//   build/citygen --check MAP OUT.json  exits 1 when OUT.json is not what MAP gives
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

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

bool Fail(const std::string& file, int line, const std::string& what) {
  std::cerr << "error " << file << ":" << line << ": " << what << "\n";
  return false;
}

bool ReadMap(const std::string& path, HexMap& out) {
  std::ifstream in(path);
  if (!in) return Fail(path, 0, "cannot read the map");
  std::string line;
  int n = 0;
  bool inMap = false;
  while (std::getline(in, line)) {
    ++n;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    if (inMap) {
      std::vector<char> row;
      std::string cell;
      while (words >> cell) {
        if (cell.size() != 1) return Fail(path, n, "a tile is one character: '" + cell + "'");
        char c = cell[0];
        if (c != '.' && !out.tiles.count(c) && !out.spots.count(c))
          return Fail(path, n, std::string("unknown tile '") + c + "'");
        row.push_back(c);
      }
      if (!row.empty()) out.rows.push_back(row);
      continue;
    }
    std::string word;
    if (!(words >> word)) continue;
    if (word == "size") {
      if (!(words >> out.size) || out.size <= 0) return Fail(path, n, "size needs a positive number");
    } else if (word == "tile") {
      std::string c, tpl;
      TileKind kind;
      if (!(words >> c >> tpl) || c.size() != 1) return Fail(path, n, "tile CHAR TEMPLATE [HEIGHT]");
      words >> kind.height;
      kind.templatePath = tpl;
      out.tiles[c[0]] = kind;
    } else if (word == "spot") {
      std::string c, base;
      if (!(words >> c >> base) || c.size() != 1 || base.size() != 1 || !out.tiles.count(base[0]))
        return Fail(path, n, "spot LETTER TILECHAR (a tile declared before)");
      out.spots[c[0]] = base[0];
    } else if (word == "map") {
      inMap = true;
    } else {
      return Fail(path, n, "unknown line '" + word + "'");
    }
  }
  if (out.rows.empty()) return Fail(path, n, "the map has no rows");
  return true;
}

double Round(double v) { return std::round(v * 1000.0) / 1000.0; }

nlohmann::ordered_json Build(const HexMap& m) {
  const double w = std::sqrt(3.0) * m.size;  // distance between neighbours in a row
  const double h = 1.5 * m.size;             // distance between rows
  size_t cols = 0;
  for (auto& r : m.rows) cols = std::max(cols, r.size());
  const double cx = (static_cast<double>(cols) - 0.5) * w / 2.0;
  const double cz = static_cast<double>(m.rows.size() - 1) * h / 2.0;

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
      tile["name"] = "tile_" + std::to_string(r) + "_" + std::to_string(c);
      tile["template"] = kind.templatePath;
      tile["position"] = {x, Round(kind.height), z};
      tiles.push_back(tile);
      ++count;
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

}  // namespace

int main(int argc, char** argv) {
  bool check = argc == 4 && std::string(argv[1]) == "--check";
  if (!(argc == 3 || check)) {
    std::cerr << "usage: citygen [--check] MAP OUT.json\n";
    return 2;
  }
  const std::string mapPath = argv[check ? 2 : 1];
  const std::string outPath = argv[check ? 3 : 2];
  HexMap map;
  if (!ReadMap(mapPath, map)) return 2;
  const std::string text = Build(map).dump(2) + "\n";
  if (check) {
    std::ifstream in(outPath);
    std::stringstream have;
    have << in.rdbuf();
    if (have.str() != text) {
      std::cerr << "error " << outPath << " is out of date: run citygen " << mapPath << " " << outPath << "\n";
      return 1;
    }
    return 0;
  }
  std::ofstream out(outPath);
  out << text;
  return out ? 0 : 1;
}
