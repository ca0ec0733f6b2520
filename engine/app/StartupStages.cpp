// Stage times of the start-up: a list in the order the stages first ended.
#include "engine/app/StartupStages.h"

namespace hx {

void StartupStages::Mark(const char* name, Clock::time_point at) {
  const double ms = std::chrono::duration<double, std::milli>(at - last_).count();
  last_ = at;
  for (auto& [stage, total] : stages_) {
    if (stage == name) {
      total += ms;
      return;
    }
  }
  stages_.emplace_back(name, ms);
}

double StartupStages::Ms(const std::string& name) const {
  for (const auto& [stage, total] : stages_)
    if (stage == name) return total;
  return 0;
}

std::vector<std::string> StartupStages::Names() const {
  std::vector<std::string> names;
  for (const auto& stage : stages_) names.push_back(stage.first);
  return names;
}

}  // namespace hx
