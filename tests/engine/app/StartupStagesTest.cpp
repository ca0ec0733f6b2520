// Start-up stage times: each mark closes the stage since the previous one, a stage marked
// twice adds up, and the order is the one the stages first ended in.
#include "engine/app/StartupStages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace hx {
namespace {

using std::chrono::milliseconds;

TEST(StartupStages, EachMarkClosesTheStageSinceThePreviousOne) {
  const StartupStages::Clock::time_point start{};
  StartupStages stages(start);
  struct Step {
    const char* name;
    int atMs;
  };
  for (const Step& s : {Step{"settings", 5}, Step{"scene", 12}, Step{"settings", 20}, Step{"frame", 20}})
    stages.Mark(s.name, start + milliseconds(s.atMs));

  struct Want {
    const char* name;
    double ms;
  };
  for (const Want& w : {Want{"settings", 13}, Want{"scene", 7}, Want{"frame", 0}, Want{"never marked", 0}})
    EXPECT_DOUBLE_EQ(stages.Ms(w.name), w.ms) << w.name;
  EXPECT_EQ(stages.Names(), (std::vector<std::string>{"settings", "scene", "frame"}));
}

}  // namespace
}  // namespace hx
