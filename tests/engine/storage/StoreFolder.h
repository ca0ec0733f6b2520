// What the store's tests share: a fresh folder per test under the system's temporary folder,
// removed afterwards, and a way to run a piece of a test in a child process (a second copy of
// the game, a private mount) and read back what it found.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

namespace hx::storage_test {

class StoreFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "hx-settings-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  struct ChildResult {
    int exitCode = -1;   // -1 when the child did not exit normally
    std::string report;  // what the body returned: empty when all went well
  };

  // Runs `body` in a forked child that ends with _exit: status 0 for an empty report, 1
  // otherwise, or whatever the body passes to _exit itself.
  static ChildResult RunInChild(const std::function<std::string()>& body) {
    ChildResult result;
    int fds[2];
    if (pipe(fds) != 0) return result;
    const pid_t pid = fork();
    if (pid < 0) return result;
    if (pid == 0) {
      close(fds[0]);
      const std::string report = body();
      if (write(fds[1], report.data(), report.size()) < 0) _exit(3);
      _exit(report.empty() ? 0 : 1);
    }
    close(fds[1]);
    char buf[512];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) result.report.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
  }

  std::filesystem::path dir_;
};

}  // namespace hx::storage_test
