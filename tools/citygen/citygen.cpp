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
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "HexMap.h"

int main(int argc, char** argv) {
  bool check = argc == 4 && std::string(argv[1]) == "--check";
  if (!(argc == 3 || check)) {
    std::cerr << "usage: citygen [--check] MAP OUT.json\n";
    return 2;
  }
  const std::string mapPath = argv[check ? 2 : 1];
  const std::string outPath = argv[check ? 3 : 2];
  std::ifstream in(mapPath, std::ios::binary);
  if (!in) {
    std::cerr << "error " << mapPath << ": cannot read the map: " << std::strerror(errno) << "\n";
    return 2;
  }
  std::stringstream mapText;
  mapText << in.rdbuf();
  citygen::HexMap map;
  std::string error;
  if (!citygen::ParseMap(mapText.str(), mapPath, map, error)) {
    std::cerr << "error " << error << "\n";
    return 2;
  }
  const std::string text = citygen::BuildGround(map).dump(2) + "\n";
  if (check) {
    std::ifstream have(outPath);
    std::stringstream current;
    current << have.rdbuf();
    if (current.str() != text) {
      std::cerr << "error " << outPath << " is out of date: run citygen " << mapPath << " " << outPath << "\n";
      return 1;
    }
    return 0;
  }
  std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
  if (out) out << text;
  if (out) out.close();
  if (!out) {
    std::cerr << "error " << outPath << ": cannot write the template: " << std::strerror(errno) << "\n";
    return 1;
  }
  return 0;
}
