// Layers: up to 32 named groups of scene objects that cameras pick from (a camera's culling
// mask). Layer 0 is "Default"; any other name gets the next free number the first time data
// or code mentions it. Content may declare its names (layers.json), so that a mistyped name
// is reported at load instead of silently matching nothing. Names are never forgotten while
// the process runs, so a layer's number is stable across scene reloads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hx {

class Layers {
 public:
  static constexpr int kCount = 32;
  static constexpr int kDefault = 0;
  static constexpr uint32_t kEverything = ~uint32_t(0);

  // The layer called `name`, given a number if it has none yet; -1 for an empty name or
  // when all 32 are taken.
  static int NameToLayer(std::string_view name);
  // The layer called `name` if it exists, else -1; never adds one.
  static int Find(std::string_view name);
  // "" for a number without a name.
  static const std::string& LayerToName(int layer);

  // The word a culling mask uses for every layer.
  static constexpr std::string_view kEverythingName = "Everything";
  // The content's own list of layer names (its layers.json): once declared, a name in scene
  // data that is not on the list is a mistake the loader reports. Declaring gives each name
  // its number in list order; an empty list declares nothing (any name goes, as before).
  static void Declare(const std::vector<std::string>& names);
  // Whether scene data may use `name`: always before a declaration, afterwards only a
  // declared name (or, in a mask, "Everything").
  static bool IsKnown(std::string_view name, bool inMask);
  // The bit of a layer in a mask (0 for a number out of range).
  static constexpr uint32_t Bit(int layer) { return layer >= 0 && layer < kCount ? uint32_t(1) << layer : 0; }
};

}  // namespace hx
