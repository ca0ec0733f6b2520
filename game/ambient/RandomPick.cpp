// Picks from scene-data lists.
#include "game/ambient/RandomPick.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace hexpress {

// Indexes the list with a random integer; three values give index 0, 1 or 2, and the empty case
// returns before any indexing.
float RandomPick(const std::vector<float>& values) {
  if (values.empty()) return 0;
  return values[static_cast<size_t>(hx::Random::Range(0, static_cast<int>(values.size())))];
}

// A TreeAnimation on an object named Oak would log "TreeAnimation. Oak Has No amplitudes."
void ReportIfEmpty(const std::vector<float>& values, std::string_view type, const hx::Component& owner,
                   std::string_view field) {
  if (!values.empty()) return;
  std::string line(type);
  line += ". ";
  line += owner.name();
  line += " Has No ";
  line += field;
  line += ".";
  hx::LogError(line);
}

}  // namespace hexpress
