// The game killed without warning at random moments of a bot run, again and again on one
// data folder: every run's store opens clean (nothing damaged, nothing set aside) and the
// delivered-parcel counter never goes back (cash and gems may: the bot spends them). A
// moment is counted in the run's own log lines, not in wall-clock time, so a loaded machine
// that starts the game slowly kills it at the same point of its play; the number of kills
// is bounded, and so is each run (by its line count).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/storage/Settings.h"
#include "tests/support/GameRun.h"

namespace hexpress::test {
namespace {

namespace fs = std::filesystem;

// A stored currency's amount in the store's rows ("key|kind|value"); 0 when absent.
uint64_t Amount(const std::vector<std::string>& rows, const std::string& key) {
  for (const std::string& row : rows)
    if (row.rfind(key + "|", 0) == 0) return std::stoull(row.substr(row.rfind('|') + 1));
  return 0;
}

// Starts the game on `dataDir` with stdout thrown away and stderr (its log) into a pipe;
// the child's id, and the pipe's reading end in `log`.
pid_t StartBotRun(const std::string& dataDir, int seed, int& log) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid != 0) {
    ::close(fds[1]);
    log = fds[0];
    return pid;
  }
  ::close(fds[0]);
  const int null = ::open("/dev/null", O_WRONLY);
  dup2(null, 1);
  dup2(fds[1], 2);
  const std::string content = std::string(HX_SOURCE_DIR) + "/content";
  const std::string seedText = std::to_string(seed);
  execl(HEXPRESS_PROGRAM, HEXPRESS_PROGRAM, "--headless", "--bot", "--frames", "2000000", "--seed", seedText.c_str(),
        "--content", content.c_str(), "--data-dir", dataDir.c_str(), static_cast<char*>(nullptr));
  _exit(127);
}

// Reads the log until `lines` lines have come; false when it ended first.
bool AwaitLines(int log, int lines) {
  char buf[4096];
  while (lines > 0) {
    const ssize_t n = ::read(log, buf, sizeof buf);
    if (n <= 0) return false;
    for (ssize_t i = 0; i < n; ++i) lines -= buf[i] == '\n' ? 1 : 0;
  }
  return true;
}

TEST(BotKill, KilledAtRandomMomentsLosesNothing) {
  constexpr int kKills = 12;
  const fs::path dir = fs::temp_directory_path() / ("hexpress-bot-kill-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  std::mt19937 rng(2112);
  // The first delivery is logged some 30 lines in; the kills fall before, during and well
  // after the first deliveries and purchases.
  std::uniform_int_distribution<int> linesBefore(5, 400);
  uint64_t parcels = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    int log = -1;
    const pid_t pid = StartBotRun(dir.string(), kill + 1, log);
    ASSERT_GT(pid, 0);
    const bool reached = AwaitLines(log, linesBefore(rng));
    ::kill(pid, SIGKILL);
    ::close(log);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(reached && WIFSIGNALED(status)) << "the run ended before the kill, status " << status;

    // A run killed before its first write has stored nothing yet, so it has nothing to
    // lose: only a store that cannot be read fails here.
    if (!fs::exists(dir / hx::Settings::kFileName)) continue;
    const std::vector<std::string> rows = StoreRows(dir.string());
    ASSERT_FALSE(!rows.empty() && rows[0].rfind("error:", 0) == 0) << rows[0];
    const uint64_t nowParcels = Amount(rows, "currency_parcels");
    EXPECT_GE(nowParcels, parcels);
    parcels = nowParcels;
  }
  EXPECT_GT(parcels, 0u) << "the bot delivered nothing: the kills came too early to mean anything";

  // A last run that ends on its own opens the store without a single complaint.
  const ProgramRun last =
      RunHexpress(HEXPRESS_PROGRAM, "--headless --frames 30 --content " + std::string(HX_SOURCE_DIR) +
                                        "/content --data-dir " + dir.string());
  EXPECT_EQ(last.status, 0) << last.err;
  for (const std::string& line : last.Lines("error ")) EXPECT_EQ(line.find("settings"), std::string::npos) << line;
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
  EXPECT_GE(Amount(StoreRows(dir.string()), "currency_parcels"), parcels);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace hexpress::test
