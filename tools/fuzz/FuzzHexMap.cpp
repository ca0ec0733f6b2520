// Fuzz target for the hex-map tool: the input is a map file, read and expanded as citygen
// does; a map that reads must give a template whose every number is finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "HexMap.h"

namespace {
void CheckFinite(const nlohmann::ordered_json& j) {
  if (j.is_number_float() && !std::isfinite(j.get<double>())) std::abort();
  if (j.is_null()) std::abort();  // a position that could not be written
  if (j.is_structured())
    for (const auto& child : j) CheckFinite(child);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  citygen::HexMap map;
  std::string error;
  if (!citygen::ParseMap(std::string(reinterpret_cast<const char*>(data), size), "fuzz.hexmap", map, error)) return 0;
  const auto ground = citygen::BuildGround(map);
  CheckFinite(ground);
  (void)ground.dump();
  return 0;
}
