// GroundPaint: paints the grass textures of the cities' ground pools. Each texture is a
// lawn seen from the camera's height: soft patches of lighter and darker grass, clumps of
// blades, a few pebbles and small flowers, and a faint darker rim along the hexagon's edge
// (a tile's top face maps the texture's square onto the hexagon, corners on the left and
// right edges). Past the rim the square is one flat colour, and channels go in small steps:
// neither shows in the game, and together they halve the files the browser downloads.
// Everything comes from integer hashes and plain arithmetic, so the same style paints the
// same pixels on every machine (to within a step of rounding).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace groundgen {

using Rgb = std::array<float, 3>;  // 0..1

struct GroundStyle {
  std::string file;  // written as <file>.png
  uint32_t seed = 1;
  Rgb base{};                  // the lawn's average colour
  Rgb light{};                 // sunny patches and blade tips
  Rgb dark{};                  // shaded patches and blade roots
  float patchContrast = 0.5f;  // 0..1: how far patches lean to light or dark
  int tufts = 120;             // clumps of blades
  int pebbles = 20;
  int flowers = 25;
  std::vector<Rgb> petals;  // flower colours, picked in turn
  Rgb pebble{0.72f, 0.70f, 0.66f};
};

constexpr int kSize = 256;

// The pool of every city, in the order the scene lists them.
std::vector<GroundStyle> Styles();

// RGB, kSize x kSize, rows from the top.
std::vector<uint8_t> Paint(const GroundStyle& style);

}  // namespace groundgen
