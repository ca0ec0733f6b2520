// The built program refuses a bad flag value before anything runs: a line naming the flag on
// stderr, a non-zero exit, and no store opened (so nothing reaches a player's folder). The
// same values within their range run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/GameRun.h"

namespace hexpress::test {
namespace {

namespace fs = std::filesystem;

// One refused command line. `args` goes into the command as written, so '' stands for an empty
// value there.
struct FlagCase {
  const char* args;
  const char* flag;  // named on the first line of stderr
};

TEST(BadFlags, EachGivesOneClearErrorAndNothingRuns) {
  // Several cases sit just past a limit: 18446744073709551616 is 2^64, one more than an unsigned
  // 64-bit seed can hold, and the test below runs with one less. 2147483647 still fits a 32-bit
  // int but is refused as well, so that flag's limit is lower than its type's.
  const std::vector<FlagCase> cases = {
      {"--dt nan", "--dt"},
      {"--dt inf", "--dt"},
      {"--dt -0.1", "--dt"},
      {"--dt 0", "--dt"},
      {"--dt 5", "--dt"},
      {"--dt 0.1x", "--dt"},
      {"--frames -1", "--frames"},
      {"--frames 0", "--frames"},
      {"--frames 99999999999", "--frames"},
      {"--data-dir ''", "--data-dir"},
      {"--content ''", "--content"},
      {"--scene ''", "--scene"},
      {"--seed -1", "--seed"},
      {"--seed 18446744073709551616", "--seed"},
      {"--seed 99999999999999999999999", "--seed"},
      {"--seed 1e5", "--seed"},
      {"--screenshot shot.png", "--screenshot"},
      {"--bench-enemies 2147483648", "--bench-enemies"},
      {"--bench-enemies 2147483647", "--bench-enemies"},
      {"--bench-enemies -1", "--bench-enemies"},
      {"--window 0x960", "--window"},
      {"--window 540x99999", "--window"},
      {"--window 540x960x", "--window"},
      {"--screenshots 0", "--screenshots"},
      {"--screenshots 10,-3", "--screenshots"},
      {"--screenshot-dir ''", "--screenshot-dir"},
      {"--input-script ''", "--input-script"},
      {"--record ''", "--record"},
      {"--replay ''", "--replay"},
      {"--dump-scene ''", "--dump-scene"},
  };
  const std::string dataDir = (fs::temp_directory_path() / "hexpress-bad-flags-never-made").string();
  // The name is the same on every run of the test, so a folder left by an earlier failure is
  // cleared before its absence is used as proof.
  fs::remove_all(dataDir);
  for (const FlagCase& c : cases) {
    SCOPED_TRACE(c.args);
    // The case's flags come last, so the --data-dir '' case names that flag twice, first with a
    // good value.
    const ProgramRun run = RunHexpress(HEXPRESS_PROGRAM, "--headless --data-dir " + dataDir + " " + c.args);
    EXPECT_NE(run.status, 0);
    // Without a newline, find gives npos and substr keeps the whole text, so a lone unterminated
    // line is still checked.
    const std::string first = run.err.substr(0, run.err.find('\n'));
    EXPECT_NE(first.find(c.flag), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dataDir)) << "the store was opened";
  }
}

TEST(BadFlags, ValuesAtTheEdgesOfTheirRangesRun) {
  const std::string content = "--content " + std::string(HX_SOURCE_DIR) + "/content";
  // The process id keeps test processes running at the same time out of each other's folder; the
  // three runs below share it.
  const std::string dataDir =
      (fs::temp_directory_path() / ("hexpress-good-flags-" + std::to_string(::getpid()))).string();
  for (const char* args : {"--frames 1 --dt 1 --seed 18446744073709551615", "--frames 2 --dt 0.001 --seed 0",
                           "--frames 1 --bench-enemies 0"}) {
    SCOPED_TRACE(args);
    const ProgramRun run = RunHexpress(HEXPRESS_PROGRAM, content + " --headless --data-dir " + dataDir + " " + args);
    EXPECT_EQ(run.status, 0) << run.err;
  }
  fs::remove_all(dataDir);
}

}  // namespace
}  // namespace hexpress::test
