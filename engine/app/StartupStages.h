// StartupStages: where the time between process start and the first frame goes, stage by
// stage (opening the store, registering types, opening the window, building the scene, the
// first frame itself), so a slow start points at its own cause. Each mark closes the stage
// running since the previous one; the app reports them as start_<stage>_ms stats (the
// --stats line, the browser's stats).
#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace hx {

class StartupStages {
 public:
  using Clock = std::chrono::steady_clock;

  // The first stage starts at `start` (the process's start).
  explicit StartupStages(Clock::time_point start) : last_(start) {}

  // Ends the stage called `name` now; a name marked again adds to its earlier time.
  void Mark(const char* name) { Mark(name, Clock::now()); }
  void Mark(const char* name, Clock::time_point at);

  // Milliseconds of the stage, 0 for one never marked.
  double Ms(const std::string& name) const;
  // Stage names in the order they first ended.
  std::vector<std::string> Names() const;

 private:
  Clock::time_point last_;
  std::vector<std::pair<std::string, double>> stages_;
};

}  // namespace hx
