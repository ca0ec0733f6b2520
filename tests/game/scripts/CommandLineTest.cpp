// The built program driven from its command line: a script with bad lines names each one
// and plays on; a recorded bot run, headless or in a window, replays headless to the same
// store (and, headless, the same log); a replay on other content says so once; two windowed
// runs with the same seed, delta and script save the same pictures; --dump-ui lists the HUD;
// a scene that cannot be had stops the run with one line; bench enemies that cannot be called
// up are told once per cause; the start-up stages of --stats add up to the first frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "tests/support/GameRun.h"

namespace hexpress::test {
namespace {

namespace fs = std::filesystem;

// The delivered-parcel counter in a store's rows ("key|kind|value"), -1 when absent.
long Delivered(const std::vector<std::string>& rows) {
  for (const std::string& row : rows)
    if (row.rfind("currency_parcels|", 0) == 0) return std::stol(row.substr(row.rfind('|') + 1));
  return -1;
}

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("hexpress-cli-test-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(Path(name)) << text;
    return Path(name);
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  ProgramRun Run(const std::string& args) const {
    return RunHexpress(HEXPRESS_PROGRAM, "--content " + std::string(HX_SOURCE_DIR) + "/content " + args);
  }
  // A data folder of its own for each run.
  std::string Data(const std::string& name) const { return " --data-dir " + Path(name); }

  fs::path dir_;
};

TEST_F(CommandLine, BadScriptLinesGiveOneErrorLineEachAndTheRunGoesOn) {
  const std::string script = Write("bad.txt",
                                   "wait 2\n"
                                   "jump 3\n"
                                   "drag 0.5 0.7 0.5 0.6 10\n"
                                   "tap @Nothing here\n"
                                   "tap 0.5\n"
                                   "wait 5\n");
  const ProgramRun run = Run("--headless --frames 60 --stats --input-script " + script + Data("d"));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.Lines("error "),
            (std::vector<std::string>{
                "error InputScript: " + script + ":2: unknown command \"jump\"",
                "error InputScript: " + script + ":5: expects 2 arguments, got 1",
                "error InputScript: " + script + ":4: no active UI element or scene object is called \"Nothing here\"",
            }));
  EXPECT_NE(run.out.find("RESULT frames=60 "), std::string::npos) << run.out;

  const ProgramRun missing = Run("--headless --frames 5 --input-script " + Path("none.txt") + Data("d"));
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.Lines("error "), std::vector<std::string>{"error InputScript: cannot read " + Path("none.txt")});
}

TEST_F(CommandLine, AHeadlessScriptedRunLastsUntilItsTrailingWaitEnds) {
  struct Case {
    std::string script;
    std::string frames;  // empty: no --frames
    std::string result;
  };
  const std::vector<Case> cases = {
      {"tap 0.5 0.5\nwait 700\n", "", "RESULT frames=702 "},
      {"wait 650\n# done\n", "", "RESULT frames=650 "},
      {"wait 10\n", "", "RESULT frames=600 "},  // shorter than the default run
      {"wait 700\n", "--frames 40 ", "RESULT frames=40 "},
  };
  for (const Case& c : cases) {
    const std::string script = Write("script.txt", c.script);
    const ProgramRun run = Run("--headless --stats " + c.frames + "--input-script " + script + Data("d"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(c.result), std::string::npos) << c.script << run.out;
  }
}

// The --stats line splits the start into its stages (the store, types, the window, the
// scene, the first frame ...), and they add up to the whole start: none left out or counted
// twice.
TEST_F(CommandLine, TheStartUpStagesOfTheStatsLineAddUpToTheFirstFrame) {
  const ProgramRun run = Run("--headless --frames 2 --stats" + Data("d"));
  ASSERT_EQ(run.status, 0) << run.err;
  std::map<std::string, double> figures;
  std::istringstream line(run.out.substr(run.out.find("RESULT ")));
  for (std::string pair; line >> pair;)
    if (const size_t eq = pair.find('='); eq != std::string::npos)
      figures[pair.substr(0, eq)] = std::atof(pair.c_str() + eq + 1);
  double sum = 0;
  for (const char* stage : {"process", "settings", "types", "engine", "game", "window", "scene", "frame"}) {
    const std::string key = std::string("start_") + stage + "_ms";
    ASSERT_EQ(figures.count(key), 1u) << key << " in " << run.out;
    EXPECT_GE(figures[key], 0) << key;
    sum += figures[key];
  }
  ASSERT_GT(figures["first_frame_ms"], 0) << run.out;
  EXPECT_NEAR(sum, figures["first_frame_ms"], 0.6) << run.out;  // each figure is rounded to 0.1
}

// The bot on a machine whose player has progress of their own: without a named data folder
// it plays on a fresh store every time, so one seed gives one run (the same log, the same
// deliveries as on a new folder), and the player's store is left as it was.
TEST_F(CommandLine, ABotRunWithoutADataFolderIsTheSameEveryTimeAndLeavesThePlayersStoreAlone) {
  const std::string bot = "--headless --bot --seed 3 --frames 1500 --dt 0.0166667 --stats";
  auto deliveries = [](const ProgramRun& run) {
    const size_t at = run.out.find(" deliveries=");
    return at == std::string::npos ? std::string("(none)") : run.out.substr(at, run.out.find(' ', at + 1) - at);
  };
  // The player's own store, where the game looks without --data-dir: a bot run's progress.
  const std::string players = Path("home/.local/share/hexpress");
  const ProgramRun named = Run(bot + " --data-dir " + players);
  ASSERT_EQ(named.status, 0) << named.err;
  EXPECT_TRUE(named.Lines("info App: this run plays on a fresh store").empty()) << "a named folder is used";
  const std::vector<std::string> progress = StoreRows(players);
  ASSERT_GT(Delivered(progress), 0) << ::testing::PrintToString(progress);
  // The same seed on another new folder: the same log and the same stored values.
  const ProgramRun again = Run(bot + " --data-dir " + Path("again"));
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.err, named.err);
  EXPECT_EQ(StoreRows(Path("again")), progress);

  fs::create_directories(Path("tmp"));
  const std::string env = "env -u HEXPRESS_DATA_DIR -u XDG_DATA_HOME HOME=" + Path("home") + " TMPDIR=" + Path("tmp") +
                          " " + HEXPRESS_PROGRAM + " --content " + std::string(HX_SOURCE_DIR) + "/content ";
  const ProgramRun first = RunHexpress(env, bot);
  const ProgramRun second = RunHexpress(env, bot);
  ASSERT_EQ(first.status, 0) << first.err;
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(first.Lines("info App: this run plays on a fresh store").size(), 1u) << first.err;
  EXPECT_EQ(first.err, second.err);
  EXPECT_EQ(deliveries(first), deliveries(second));
  EXPECT_EQ(deliveries(first), deliveries(named)) << "started as on a new folder, not from the player's progress";
  EXPECT_EQ(StoreRows(players), progress) << "the player's store is untouched";
  EXPECT_TRUE(fs::is_empty(Path("tmp"))) << "the fresh store went with its run";
}

TEST_F(CommandLine, DrivenRunFlagsThatCannotWorkStopTheRunWithOneLine) {
  struct Case {
    std::string args;
    int status;
    std::string line;  // the start of the one error line, or of what the parser printed
  };
  const std::vector<Case> cases = {
      {"--replay " + Path("none.rec"), 1, "error InputScript: cannot read " + Path("none.rec")},
      {"--record " + Path("no/such/folder/run.rec"), 1, "error Record: cannot write " + Path("no/such/folder/run.rec")},
      {"--screenshots 10,0", 105, "--screenshots: Value 0 not in range"},
      {"--screenshots 10,x", 105, "--screenshots: Value x not in range"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = Run("--headless --frames 5 " + c.args + Data("d"));
    EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.err;
    EXPECT_NE(run.err.find(c.line), std::string::npos) << c.args << "\n" << run.err;
  }
  // Headless, pictures cannot be taken: said once, and the run goes on.
  const ProgramRun headless = Run("--headless --frames 5 --screenshots 2,4" + Data("d"));
  EXPECT_EQ(headless.status, 0);
  EXPECT_EQ(headless.Lines("error "),
            std::vector<std::string>{"error App: --screenshots needs a window; a headless run draws nothing"});
}

TEST_F(CommandLine, ASceneThatCannotBeHadStopsTheRunWithOneLineNamingIt) {
  // A content folder of its own, holding only the scenes of the cases.
  const fs::path content = dir_ / "content";
  fs::create_directories(content / "scenes" / "folder.json");
  std::ofstream(content / "scenes" / "broken.json") << "{\"objects\": [";
  std::ofstream(content / "scenes" / "list.json") << "[1, 2]";
  struct Case {
    std::string scene;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"scenes/none.json", "error content/scenes/none.json: no such file"},
      {"scenes/folder.json", "error content/scenes/folder.json: not a file"},
      {"scenes/broken.json", "error content/scenes/broken.json"},
      {"scenes/list.json", "error content/scenes/list.json: expected a scene"},
  };
  for (const Case& c : cases) {
    for (const char* mode : {"--headless", "--window 90x160"}) {
      SCOPED_TRACE(c.scene + " " + mode);
      const std::string args = "--content " + content.string() + " --scene " + c.scene + " --frames 5 " + mode;
      const ProgramRun run = RunHexpress(HEXPRESS_PROGRAM, args + Data("d"));
      EXPECT_EQ(run.status, 1) << run.err;
      const std::vector<std::string> errors = run.Lines("error ");
      ASSERT_EQ(errors.size(), 1u) << run.err;
      EXPECT_EQ(errors[0].rfind(c.line, 0), 0u) << errors[0];
    }
  }
}

TEST_F(CommandLine, EnemiesThatCannotBeCalledUpAreToldOncePerCause) {
  const fs::path content = dir_ / "content";
  fs::create_directories(content / "scenes");
  std::ofstream(content / "scenes" / "empty.json") << "{\"objects\": []}";
  std::ofstream(content / "scenes" / "no_kinds.json") << R"({"objects": [{"name": "ApplicationContext",
      "components": [{"type": "ApplicationContext", "globalConfigs": {"ref": 11}, "view": {"ref": 13}}],
      "children": [{"name": "GlobalConfigs", "components": [{"type": "GlobalConfigs", "id": 11}]},
                   {"name": "GameView", "components": [{"type": "GameView", "id": 13}]}]}]})";
  struct Case {
    std::string scene;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"scenes/empty.json", "error CallUpEnemies: the scene has no game view."},
      {"scenes/no_kinds.json", "error CallUpEnemies: the scene has no parcel kinds."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    const ProgramRun run = RunHexpress(HEXPRESS_PROGRAM, "--headless --frames 30 --bench-enemies 5 --content " +
                                                             content.string() + " --scene " + c.scene + Data("d"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.Lines("error CallUpEnemies"), std::vector<std::string>{c.line}) << run.err;
  }
}

TEST_F(CommandLine, ARecordedHeadlessBotRunReplaysToTheSameStoreAndLogLines) {
  const std::string recording = Path("bot.rec");
  const ProgramRun played = Run("--headless --bot --seed 3 --frames 1500 --record " + recording + Data("played"));
  ASSERT_EQ(played.status, 0) << played.err;
  const std::vector<std::string> store = StoreRows(Path("played"));
  // The bot really played: parcels were delivered.
  EXPECT_GT(Delivered(store), 0) << ::testing::PrintToString(store);
  EXPECT_EQ(Read(recording).rfind("# hexpress recording", 0), 0u);

  const ProgramRun replayed = Run("--headless --replay " + recording + Data("replayed"));
  ASSERT_EQ(replayed.status, 0) << replayed.err;
  EXPECT_EQ(StoreRows(Path("replayed")), store);
  EXPECT_EQ(replayed.err, played.err);
  EXPECT_FALSE(replayed.err.empty());

  // On content changed since (one byte more in one file): one line, and it plays on.
  fs::copy(std::string(HX_SOURCE_DIR) + "/content", Path("content"), fs::copy_options::recursive);
  std::ofstream(Path("content/scenes/game.json"), std::ios::app) << "\n";
  const ProgramRun other = RunHexpress(
      HEXPRESS_PROGRAM, "--content " + Path("content") + " --headless --replay " + recording + Data("other"));
  ASSERT_EQ(other.status, 0) << other.err;
  const std::vector<std::string> errors = other.Lines("error ");
  ASSERT_EQ(errors.size(), 1u) << other.err;
  EXPECT_EQ(errors[0].rfind("error Replay: " + recording + " was recorded with content ", 0), 0u) << errors[0];
  EXPECT_NE(errors[0].find("; playing on"), std::string::npos);
  EXPECT_EQ(StoreRows(Path("other")), store);
}

TEST_F(CommandLine, AWindowedRecordingReplaysHeadlessToTheSameStore) {
  // Real-time frames: the deltas are whatever the machine gave, and the recording keeps them.
  const std::string recording = Path("window.rec");
  const ProgramRun played = Run("--window 180x320 --bot --seed 4 --frames 600 --record " + recording + Data("played"));
  ASSERT_EQ(played.status, 0) << played.err;
  const std::string text = Read(recording);
  EXPECT_NE(text.find("\nscreen 180 320\n"), std::string::npos) << text.substr(0, 300);
  const std::vector<std::string> store = StoreRows(Path("played"));
  EXPECT_GT(Delivered(store), 0) << ::testing::PrintToString(store);

  const ProgramRun replayed = Run("--headless --replay " + recording + Data("replayed"));
  ASSERT_EQ(replayed.status, 0) << replayed.err;
  EXPECT_EQ(replayed.Lines("error "), std::vector<std::string>{});
  EXPECT_EQ(StoreRows(Path("replayed")), store);
}

TEST_F(CommandLine, TwoWindowedRunsWithTheSameSeedDeltaAndScriptSaveTheSamePictures) {
  const std::string script = Write("walk.txt",
                                   "wait 3\n"
                                   "down 0 0.5 0.7\n"
                                   "move 0 0.5 0.69\n"
                                   "drag-to @CashCounter 15\n"
                                   "up 0\n");
  auto shots = [&](const std::string& name) {
    const ProgramRun run = Run("--window 180x320 --seed 5 --dt 0.02 --frames 30 --screenshots 10,30 --input-script " +
                               script + " --screenshot-dir " + Path(name) + Data(name + "-data"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.Lines("error "), std::vector<std::string>{});
    return std::vector<std::string>{Read(Path(name + "/frame-000010.png")), Read(Path(name + "/frame-000030.png"))};
  };
  const std::vector<std::string> first = shots("a");
  const std::vector<std::string> second = shots("b");
  ASSERT_FALSE(first[0].empty());
  ASSERT_FALSE(first[1].empty());
  EXPECT_TRUE(first[0] == second[0]) << "frame 10 differs between the runs";
  EXPECT_TRUE(first[1] == second[1]) << "frame 30 differs between the runs";
  EXPECT_FALSE(first[0] == first[1]) << "the courier walked: frames 10 and 30 must differ";
}

TEST_F(CommandLine, DumpUiListsTheElementsOnShow) {
  const ProgramRun run = Run("--headless --frames 3 --dump-ui" + Data("d"));
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> lines;
  std::istringstream out(run.out);
  for (std::string line; std::getline(out, line);)
    if (line.rfind("UI ", 0) == 0) lines.push_back(line);
  ASSERT_FALSE(lines.empty()) << run.out;
  bool stick = false, amount = false;
  for (const std::string& line : lines) {
    EXPECT_NE(line.find(" rect="), std::string::npos) << line;
    EXPECT_NE(line.find(" interactable="), std::string::npos) << line;
    stick = stick || line.rfind("UI \"StickArea\" rect=0,", 0) == 0;
    amount = amount || line.find(" text=\"0\" ") != std::string::npos;
  }
  EXPECT_TRUE(stick) << run.out;
  EXPECT_TRUE(amount) << run.out;  // a counter's label, with its text
}

}  // namespace
}  // namespace hexpress::test
