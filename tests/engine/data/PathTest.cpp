// The content root: asset paths normalise to one key, anything that would leave the root
// (a "..", an absolute path, a link leading outside) is refused with one line, and error
// lines name files after the root folder's own name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ContentRoot.h"
#include "tests/engine/data/DataTypes.h"

namespace hx::test {
namespace {
namespace fs = std::filesystem;

// Checks path handling on two levels. The table feeds spellings to ContentRoot::Normalize, which
// yields either a key or a reason, and a plain test pins how the root folder's name appears in
// messages. The LinkedRoot fixture then builds a real folder tree with symbolic links and goes
// through AssetDatabase, because where a link leads shows only on disk and not in the path's text.
struct PathCase {
  const char* path;
  bool ok;
  std::string result;  // the key, or the reason
};

class ContentPaths : public ::testing::TestWithParam<PathCase> {};

// Normalize reports through two output strings: key counts on success and why on failure, so a
// single result column in the table serves both outcomes.
TEST_P(ContentPaths, Normalise) {
  const PathCase& c = GetParam();
  ContentRoot root("content");
  std::string key, why;
  EXPECT_EQ(root.Normalize(c.path, key, why), c.ok) << c.path;
  EXPECT_EQ(c.ok ? key : why, c.result) << c.path;
}

// The ".." rows differ by depth: "scenes/../records/a.json" climbs back to the root and stays
// inside, while "scenes/../../game.json" climbs one step further and is refused. A leading
// backslash counts as absolute, and a backslash further in is refused as a character. "./." is not
// empty text, yet nothing remains of it once normalised, hence its own reason.
const PathCase kPaths[] = {
    {"scenes/game.json", true, "scenes/game.json"},
    {"./scenes//game.json", true, "scenes/game.json"},
    {"scenes/../records/a.json", true, "records/a.json"},
    {"scenes/", true, "scenes"},
    {"../game.json", false, "path \"../game.json\" is outside the content root"},
    {"scenes/../../game.json", false, "path \"scenes/../../game.json\" is outside the content root"},
    {"/etc/passwd", false, "absolute path \"/etc/passwd\" is outside the content root"},
    {"\\etc\\passwd", false, "absolute path \"\\etc\\passwd\" is outside the content root"},
    {"a\\..\\..\\b", false, "path \"a\\..\\..\\b\" has a character paths may not hold"},
    {"", false, "empty path"},
    {"./.", false, "path \"./.\" names no file"},
};

// With no name function gtest numbers the cases from 0 in table order, so case 3 is "scenes/"; a
// row inserted in the middle shifts the numbers after it.
INSTANTIATE_TEST_SUITE_P(Data, ContentPaths, ::testing::ValuesIn(kPaths));

TEST(ContentRootTest, NamesFilesAfterTheRootFolder) {
  EXPECT_EQ(ContentRoot().directory(), "content");
  EXPECT_EQ(ContentRoot().DisplayPath("scenes/game.json"), "content/scenes/game.json");
  // The trailing slash must not produce an empty name: the last real folder, "assets", is used.
  EXPECT_EQ(ContentRoot("/tmp/x/assets/").DisplayPath("a.json"), "assets/a.json");
  // This is why expected error lines for fixture files start with "data/".
  EXPECT_EQ(ContentRoot(FixtureRoot()).displayName(), "data");
  EXPECT_EQ(AssetDatabase::Default().content().directory(), "content");
}

// A content folder in a temporary directory with links that lead inside and outside it.
class LinkedRoot : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterDataTestTypes();
    // The fixture's own address is part of the name, so two fixtures alive in one process get
    // separate folders.
    base = fs::temp_directory_path() /
           ("hx-data-links-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            std::to_string(reinterpret_cast<uintptr_t>(this)));
    // Clears what an interrupted run may have left, since create_symlink fails if the link already
    // exists.
    fs::remove_all(base);
    fs::create_directories(base / "content" / "templates");
    fs::create_directories(base / "outside");
    Write(base / "content" / "templates" / "ok.json", R"({"root": {"name": "Ok"}})");
    Write(base / "outside" / "secret.json", R"({"root": {"name": "Secret"}})");
    // Here the link's target is a full path; "ok.json" and "templates" below are relative, and the
    // system resolves those from the folder that holds the link.
    fs::create_symlink(base / "outside" / "secret.json", base / "content" / "templates" / "escape.json");
    fs::create_symlink(base / "outside", base / "content" / "elsewhere");
    fs::create_symlink("ok.json", base / "content" / "templates" / "alias.json");
    fs::create_symlink("templates", base / "content" / "same");  // a folder link that stays inside
  }
  // remove_all deletes links themselves and does not follow them.
  void TearDown() override { fs::remove_all(base); }
  // The temporary stream closes at the end of the statement, so the text is on disk before
  // anything loads it. The folder must already exist, as ofstream creates none.
  static void Write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

  fs::path base;
};

TEST_F(LinkedRoot, LinksMayNotLeadOutside) {
  AssetDatabase db((base / "content").string());
  LogCapture log;
  const Template* alias = db.LoadTemplate("templates/alias.json");
  ASSERT_NE(alias, nullptr);
  EXPECT_EQ(alias->root()->name(), "Ok");
  const Template* through = db.LoadTemplate("same/ok.json");
  ASSERT_NE(through, nullptr);
  EXPECT_EQ(through->root()->name(), "Ok");
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
  EXPECT_EQ(db.LoadTemplate("templates/escape.json"), nullptr);
  EXPECT_EQ(db.LoadTemplate("elsewhere/secret.json"), nullptr);
  EXPECT_EQ(db.LoadTemplate("templates"), nullptr);
  // The lines name the path that was asked for, not the place the link leads to.
  EXPECT_EQ(log.Errors(), (std::vector<std::string>{
                              "content/templates/escape.json: resolves outside the content root",
                              "content/elsewhere/secret.json: resolves outside the content root",
                              "content/templates: not a file",
                          }));
}

TEST_F(LinkedRoot, AnotherFolderForgetsPathsButKeepsAssets) {
  AssetDatabase db((base / "content").string());
  const Template* ok = db.LoadTemplate("templates/ok.json");
  ASSERT_NE(ok, nullptr);
  // The same key is looked up afresh under the new folder, where "templates/ok.json" does not
  // exist, although it was loaded a moment ago.
  db.SetContentDirectory((base / "outside").string());
  LogCapture log;
  EXPECT_EQ(db.LoadTemplate("templates/ok.json"), nullptr);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"outside/templates/ok.json: no such file"});
  EXPECT_EQ(ok->root()->name(), "Ok");  // still alive
  // The file that was out of reach through links in the other test loads normally once its folder
  // is the root.
  EXPECT_EQ(db.LoadTemplate("secret.json")->root()->name(), "Secret");
}

}  // namespace
}  // namespace hx::test
