// Finding the content folder: the command line wins, then the places beside the program,
// the installed data folder and the working directory, in that order; a place counts only
// when it holds the scene to load.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/data/ContentLocation.h"

namespace hx::test {
namespace {
namespace fs = std::filesystem;

// A scratch tree: <root>/prefix/bin (the program), <root>/prefix/share/hexpress/content,
// <root>/built-for (the build prefix's folder), <root>/cwd.
class ContentLocationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = "hx-content-";
    name += std::to_string(::getpid());
    name += ::testing::UnitTest::GetInstance()->current_test_info()->name();
    root_ = fs::temp_directory_path() / name;
    fs::remove_all(root_);
    for (const char* d : {"prefix/bin", "built-for", "cwd"}) fs::create_directories(root_ / d);
    search_.programDir = root_ / "prefix/bin";
    search_.installedDir = root_ / "built-for";
    search_.workingDir = root_ / "cwd";
  }
  void TearDown() override { fs::remove_all(root_); }
  void Scene(const fs::path& contentDir) {
    fs::create_directories(contentDir / "scenes");
    std::ofstream(contentDir / "scenes/game.json") << "{}";
  }

  fs::path root_;
  ContentSearch search_;
};

TEST_F(ContentLocationTest, LooksInTheDocumentedOrder) {
  std::vector<fs::path> expected{root_ / "prefix/bin/content", root_ / "prefix/share/hexpress/content",
                                 root_ / "built-for", root_ / "cwd/content"};
  EXPECT_EQ(ContentCandidates(search_), expected);
  ContentSearch unknown;  // no program folder, no build prefix
  EXPECT_EQ(ContentCandidates(unknown), (std::vector<fs::path>{fs::path(".") / "content"}));
}

TEST_F(ContentLocationTest, TakesTheFirstPlaceHoldingTheScene) {
  struct Case {
    const char* name;
    std::vector<const char*> withScene;  // folders under the root that hold scenes/game.json
    std::string expected;                // relative to the root; "content" means none found
  };
  const Case cases[] = {
      {"next to the program first",
       {"prefix/bin/content", "prefix/share/hexpress/content", "cwd/content"},
       "prefix/bin/content"},
      {"then the installed data folder",
       {"prefix/share/hexpress/content", "built-for", "cwd/content"},
       "prefix/share/hexpress/content"},
      {"then the build prefix's", {"built-for", "cwd/content"}, "built-for"},
      {"then the working directory", {"cwd/content"}, "cwd/content"},
      {"nowhere", {}, "content"},
  };
  for (const Case& c : cases) {
    fs::remove_all(root_ / "prefix/bin/content");
    fs::remove_all(root_ / "prefix/share");
    fs::remove_all(root_ / "built-for/scenes");
    fs::remove_all(root_ / "cwd/content");
    for (const char* d : c.withScene) Scene(root_ / d);
    std::string found = FindContentDirectory("", "scenes/game.json", search_);
    std::string want = c.expected == "content" ? "content" : (root_ / c.expected).string();
    EXPECT_EQ(found, want) << c.name;
  }
}

TEST_F(ContentLocationTest, AFolderWithoutTheSceneDoesNotCountAndTheCommandLineWins) {
  fs::create_directories(root_ / "prefix/bin/content/scenes");  // a folder, but no scene in it
  Scene(root_ / "cwd/content");
  EXPECT_EQ(FindContentDirectory("", "scenes/game.json", search_), (root_ / "cwd/content").string());
  EXPECT_EQ(FindContentDirectory("", "scenes/other.json", search_), "content");
  EXPECT_EQ(FindContentDirectory("/given", "scenes/game.json", search_), "/given");
}

TEST(ContentLocation, ThisProgramIsFound) {
  ContentSearch s = ThisProgramsContentSearch();
  EXPECT_TRUE(s.programDir.is_absolute()) << s.programDir;
  EXPECT_TRUE(fs::exists(s.programDir)) << s.programDir;
}

}  // namespace
}  // namespace hx::test
