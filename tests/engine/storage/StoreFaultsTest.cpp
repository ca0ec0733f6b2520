// The stored settings under the faults of a hostile world: a file that turns out damaged on a
// write, a second copy of the game on the same folder, a journal that must stay small, a disk
// that fills up and empties again, and a folder that can only be read. In every case nothing
// the session holds is lost, the game goes on, and each event is told in one line.
#include "engine/storage/Settings.h"
#include "engine/storage/testing/RawSql.h"
#include "tests/engine/storage/StoreFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using hx::Settings;
using hx::storage_testing::RunSql;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Collects problems as text, for checks that run in a child process where a failed gtest
// assertion would not reach the parent.
struct Problems {
  std::string text;
  void Check(bool ok, const std::string& what) {
    if (!ok) text += what + "\n";
  }
};

// A store whose error and info lines go to the given lists.
std::unique_ptr<Settings> OpenCollecting(const fs::path& dir, std::vector<std::string>& errors,
                                         std::vector<std::string>& infos) {
  return std::make_unique<Settings>(
      dir.string(), [&errors](const std::string& l) { errors.push_back(l); },
      [&infos](const std::string& l) { infos.push_back(l); });
}

class StoreFaults : public hx::storage_test::StoreFolderTest {
 protected:
  std::unique_ptr<Settings> Open() { return OpenCollecting(dir_, errors_, infos_); }
  fs::path DbPath() const { return dir_ / Settings::kFileName; }
  std::size_t DamagedCopies() const {
    std::size_t n = 0;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("settings.db.damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm")) ++n;
    }
    return n;
  }

  // Runs `body` in a child process with a fresh tmpfs of `bytes` mounted on the test's
  // folder (in a mount namespace of its own, so nothing outside sees it). Skips the test
  // where the machine does not allow that.
  void InPrivateMount(std::size_t bytes, const std::function<void(Problems&)>& body) {
    const ChildResult r = RunInChild([&] {
      const std::string size = "size=" + std::to_string(bytes);
      if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          mount("tmpfs", dir_.c_str(), "tmpfs", 0, size.c_str()) != 0) {
        _exit(77);
      }
      Problems p;
      body(p);
      return p.text;
    });
    if (r.exitCode == 77) GTEST_SKIP() << "needs a private mount namespace and tmpfs";
    EXPECT_EQ(r.exitCode, 0) << r.report;
    EXPECT_EQ(r.report, "");
  }

  std::vector<std::string> errors_;
  std::vector<std::string> infos_;
};

// The file breaks under a running game: the write that finds it goes on, the broken file is
// kept aside, and a new file holds every value of the session, not just the last one.
TEST_F(StoreFaults, WriteThatFindsTheFileDamagedKeepsEveryValue) {
  {
    auto s = Open();
    s->SetString("cash", "250");
    s->SetInt("licence_number", 2);
    // Another connection's write makes this store read the file afresh; then pages of
    // the table are overwritten behind its back.
    ASSERT_EQ(RunSql(DbPath().string(),
                     "INSERT INTO settings VALUES('other', 0, 1);"
                     "PRAGMA wal_checkpoint(TRUNCATE);"),
              "");
    {
      std::fstream f(DbPath(), std::ios::in | std::ios::out | std::ios::binary);
      f.seekp(4096);
      const std::string junk(8192, '\x5a');
      f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    s->SetString("cash", "251");
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_TRUE(Contains(errors_[0], DbPath().string())) << errors_[0];
    EXPECT_TRUE(Contains(errors_[0], "damaged")) << errors_[0];
    EXPECT_TRUE(Contains(errors_[0], "wrote the current settings to a new one")) << errors_[0];
    EXPECT_EQ(DamagedCopies(), 1u);
    EXPECT_TRUE(s->IsSaving());
    s->SetString("gems", "4");
    s->DeleteKey("nothing");
    EXPECT_EQ(errors_.size(), 1u) << "the new file takes writes";
  }
  auto reopened = Open();
  EXPECT_EQ(errors_.size(), 1u);
  EXPECT_EQ(reopened->GetString("cash"), "251");
  EXPECT_EQ(reopened->GetInt("licence_number"), 2);
  EXPECT_EQ(reopened->GetString("gems"), "4");
  EXPECT_FALSE(reopened->HasKey("other")) << "only what the session held is written";
}

// Two copies of the game on one folder: the second says so in one line and plays from memory;
// the first copy's progress is the only one that reaches the file.
TEST_F(StoreFaults, SecondCopyOnTheFolderPlaysFromMemory) {
  auto first = Open();
  first->SetString("cash", "10");
  const ChildResult r = RunInChild([&] {
    std::vector<std::string> lines;
    Settings second(
        dir_.string(), [&](const std::string& l) { lines.push_back(l); },
        [&](const std::string& l) { lines.push_back(l); });
    second.SetString("cash", "99");
    second.SetInt("second", 1);
    Problems p;
    p.Check(lines.size() == 1, "one line, got " + std::to_string(lines.size()));
    p.Check(!lines.empty() && Contains(lines[0], "another copy"), lines.empty() ? "" : lines[0]);
    p.Check(!lines.empty() && Contains(lines[0], dir_.string()), "the line names the folder");
    p.Check(!second.IsPersistent(), "the second copy must not write the file");
    p.Check(second.GetString("cash") == "99", "values live in memory");
    p.Check(second.KeyCount() == 2, "the second copy starts from an empty store in memory");
    return p.text;
  });
  EXPECT_EQ(r.exitCode, 0) << r.report;

  first->SetString("cash", "11");
  first.reset();
  auto again = Open();
  EXPECT_TRUE(errors_.empty()) << errors_[0];
  EXPECT_TRUE(again->IsPersistent()) << "the folder is free once the first copy is gone";
  EXPECT_EQ(again->GetString("cash"), "11");
  EXPECT_FALSE(again->HasKey("second"));
}

// A coin is one write; a long session must not leave a journal many times the store's size.
TEST_F(StoreFaults, JournalStaysSmallOverManyWrites) {
  auto s = Open();
  std::uintmax_t largest = 0;
  for (int i = 1; i <= 3000; ++i) {
    s->SetString("cash", std::to_string(i));
    if (i % 50 == 0) {
      std::error_code ec;
      const auto size = fs::file_size(dir_ / "settings.db-wal", ec);
      if (!ec && size > largest) largest = size;
    }
  }
  EXPECT_TRUE(errors_.empty());
  EXPECT_GT(largest, 0u) << "the store keeps a journal";
  EXPECT_LE(largest, 128u * 1024) << "journal of " << largest << " bytes";
  s.reset();
  EXPECT_EQ(Open()->GetString("cash"), "3000");
}

// A full disk stops saving with one line, not one per coin; the session keeps its values, and
// when there is room again the next write saves them all, with one line.
TEST_F(StoreFaults, FullDiskStopsSavingOnceAndResumesWithEverything) {
  InPrivateMount(512 * 1024, [this](Problems& p) {
    std::vector<std::string> errors, infos;
    auto open = [&] { return OpenCollecting(dir_, errors, infos); };
    const fs::path filler = dir_ / "filler";
    {
      auto s = open();
      s->SetString("cash", "1");
      p.Check(s->IsSaving(), "saving at first");
      {
        // Everything the file system has left goes into one file.
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT, 0644);
        const std::string block(4096, 'f');
        while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
        }
        ::close(fd);
      }
      // New keys with long values make the file grow, which a full disk refuses.
      int writes = 0;
      while (s->IsSaving() && writes < 400) {
        ++writes;
        s->SetString("key" + std::to_string(writes), std::string(1000, 'v'));
        s->SetString("cash", std::to_string(writes));
      }
      p.Check(!s->IsSaving(), "a full disk stops saving");
      for (int i = 0; i < 50; ++i) s->SetString("cash", std::to_string(1000 + i));
      p.Check(errors.size() == 1, "one line when saving stops, got " + std::to_string(errors.size()));
      p.Check(!errors.empty() && Contains(errors[0], "cannot save"), errors.empty() ? "" : errors[0]);
      p.Check(infos.empty(), "no resume line yet");
      p.Check(s->GetString("cash") == "1049", "the session keeps its values");
      fs::remove(filler);
      s->SetInt("after", 7);
      p.Check(s->IsSaving(), "saving resumes once there is room");
      p.Check(infos.size() == 1 && Contains(infos[0], "again"),
              "one line when saving resumes, got " + std::to_string(infos.size()));
      s->SetInt("after", 8);
      p.Check(infos.size() == 1 && errors.size() == 1, "no more lines");
    }
    auto back = open();
    p.Check(back->GetString("cash") == "1049", "the values kept while the disk was full were saved");
    p.Check(back->GetString("key1") == std::string(1000, 'v'), "every key was saved");
    p.Check(back->GetInt("after") == 8, "the latest write was saved");
    p.Check(errors.size() == 1, "the file opens cleanly");
  });
}

// A folder that can only be read: the player sees the stored progress, one line says it will
// not be saved, and the file is left as it is.
TEST_F(StoreFaults, ReadOnlyFolderShowsTheStoredProgress) {
  InPrivateMount(1024 * 1024, [this](Problems& p) {
    std::vector<std::string> errors, infos;
    auto open = [&] { return OpenCollecting(dir_, errors, infos); };
    {
      auto s = open();
      s->SetString("cash", "250");
      s->SetInt("licence_number", 3);
    }
    if (mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
      p.Check(false, "cannot remount read-only");
      return;
    }
    auto s = open();
    p.Check(errors.size() == 1, "one line, got " + std::to_string(errors.size()));
    p.Check(!errors.empty() && Contains(errors[0], "will not be saved"), errors.empty() ? "" : errors[0]);
    p.Check(!errors.empty() && Contains(errors[0], DbPath().string()), "the line names the file");
    p.Check(s->GetString("cash") == "250" && s->GetInt("licence_number") == 3, "the stored progress is read");
    p.Check(!s->IsPersistent(), "nothing is saved");
    s->SetString("cash", "251");
    s->DeleteKey("licence_number");
    p.Check(s->GetString("cash") == "251" && !s->HasKey("licence_number"), "changes live in memory");
    p.Check(errors.size() == 1 && infos.empty(), "no line per write");
    p.Check(DamagedCopies() == 0, "nothing is moved");
  });
}

}  // namespace
