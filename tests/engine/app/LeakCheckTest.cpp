// The sanitizer build checks leaks in windowed runs too: the GL driver's own leftovers at exit
// pass (the window keeps the driver loaded to the end, see Window.cpp), while one allocation
// lost by frame code is still reported and fails the run, in a window as headless.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/app/LeakCheck.h"

namespace hx::test {
namespace {

namespace fs = std::filesystem;

struct ProbeRun {
  int status = -1;
  std::string err;
};

ProbeRun Probe(const fs::path& dir, const std::string& args) {
  const fs::path errFile = dir / "stderr.txt";
  const std::string command = std::string(LEAK_PROBE) + " --content " + dir.string() +
                              " --scene empty.json --data-dir " + (dir / "data").string() + " --frames 3 --dt 0.02 " +
                              args + " >/dev/null 2>" + errFile.string();
  ProbeRun run;
  const int status = std::system(command.c_str());
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(errFile);
  std::stringstream text;
  text << in.rdbuf();
  run.err = text.str();
  return run;
}

TEST(LeakCheck, AWindowedRunPassesAndALeakInFrameCodeIsReported) {
#ifndef HX_LEAK_CHECKED
  GTEST_SKIP() << "no leak checker in this build";
#endif
  const fs::path dir = fs::temp_directory_path() / ("hexpress-leak-check-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "empty.json") << "{\"objects\": []}";
  struct Case {
    const char* args;
    bool leaks;
  };
  for (const Case c :
       {Case{"--window 90x160", false}, Case{"--window 90x160 --leak", true}, Case{"--headless --leak", true}}) {
    SCOPED_TRACE(c.args);
    const ProbeRun run = Probe(dir, c.args);
    if (c.leaks) {
      EXPECT_NE(run.status, 0);
      EXPECT_NE(run.err.find("LeakSanitizer: detected memory leaks"), std::string::npos) << run.err;
      EXPECT_NE(run.err.find("LeakOnPurpose"), std::string::npos) << run.err;
      EXPECT_NE(run.err.find("4096 byte(s) in 1 object(s)"), std::string::npos) << run.err;
    } else {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.err.find("LeakSanitizer"), std::string::npos) << run.err;
    }
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace hx::test
