// The real game in a test: the app shell, the shipped content, a temporary store.
#include "tests/support/GameRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Api.h"
#include "engine/storage/Settings.h"
#include "engine/storage/testing/RawSql.h"
#include "game/RegisterGameTypes.h"

namespace hexpress::test {

namespace {
// Runs the game for tests in two ways. A GameRun sets up the app in this process on a new
// temporary store, and its helpers then move it on one tick at a time, so nothing happens between
// calls. Its destructor shuts the app down and deletes the folder. RunHexpress instead starts a
// built program through the shell and collects its output and exit status, while StoreRows reads a
// store's file directly.
std::string TempFolder(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
  const char* made = mkdtemp(pattern.data());
  return made ? made : std::filesystem::temp_directory_path().string();
}
}  // namespace

GameRun::GameRun(GameRunOptions options) : botOn(options.bot), dir_(TempFolder("hexpress-run-")) {
  hx::AppOptions& o = app_.options();
  o.headless = true;
  o.frames = 1 << 30;
  o.dt = options.dt;
  o.seed = options.seed;
  o.seedSet = true;
  o.dataDir = dir_;
  o.contentDir = std::string(HX_SOURCE_DIR) + "/content";
  o.scene = options.scene;
  bot_.verbose = false;
  // The `bot` flag is copied into the callback, so the callback does not depend on the
  // constructor's parameter.
  app_.OnSetUp([this, bot = options.bot] {
    RegisterGameTypes();
    if (!bot) return;
    app_.AddInputSource(&bot_.input());
    app_.options().scriptFinger = 1;
  });
  // botOn is read on each frame, so a test can pause and resume the bot. In a run started without
  // the bot its input was never added as a source, and setting botOn later does not add it.
  app_.OnFrame([this] {
    if (botOn) bot_.Step();
  });
  if (!app_.SetUp()) std::fprintf(stderr, "GameRun: the app did not set up\n");
}

GameRun::~GameRun() {
  // The app goes first because its store lives in the folder removed below.
  app_.TearDown();
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

hx::ScriptPlayer& GameRun::Play(const std::string& text, const std::string& name) {
  return app_.PlayScript(hx::InputScript::Parse(text, name));
}

bool GameRun::RunScript(const std::string& text, int limit, const std::string& name) {
  hx::ScriptPlayer& player = Play(text, name);
  RunUntil([&] { return player.finished(); }, limit);
  if (!player.finished()) return false;
  return Frames(1);
}

bool GameRun::Frames(int n) {
  for (int i = 0; i < n; ++i)
    if (!app_.Tick()) return false;
  return true;
}

bool GameRun::PastTutorial() {
  hx::Settings::Get().SetInt("tutorial_status", 0);
  hx::ReloadScene();
  return Frames(3);
}

// `done` is asked before each tick, so a condition that already holds runs no frames and gives 0.
// A result equal to `limit` does not tell whether the condition was met, which is why RunScript
// asks the player again.
int GameRun::RunUntil(const std::function<bool()>& done, int limit) {
  int frames = 0;
  while (!done() && frames < limit && app_.Tick()) ++frames;
  return frames;
}

const hx::UiElementInfo* GameRun::FindUi(const std::string& name) {
  // The list is kept in a member because the returned pointer points into it.
  found_ = Ui();
  // Searched from the back, so of several elements with one name the last listed wins.
  // Decrementing inside the test keeps the unsigned index from wrapping on an empty list.
  for (size_t i = found_.size(); i-- > 0;)
    if (found_[i].name == name) return &found_[i];
  return nullptr;
}

std::string GameRun::Stored(const std::string& key) const { return hx::Settings::Get().GetString(key, "(absent)"); }

std::vector<std::string> ProgramRun::Lines(const std::string& prefix) const {
  std::vector<std::string> lines;
  std::istringstream in(err);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
  return lines;
}

ProgramRun RunHexpress(const std::string& program, const std::string& args) {
  ProgramRun run;
  const std::string errFile = TempFolder("hexpress-stderr-") + "/stderr.txt";
  const std::string command = program + " " + args + " 2>" + errFile;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buf[4096];
    // Output is drained before pclose, or a program that fills the pipe would wait forever. stderr
    // goes to a file, so there is only one pipe to read.
    for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) run.out.append(buf, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Read only after pclose has waited for the command, when its stderr is complete.
  std::ifstream in(errFile);
  std::stringstream text;
  text << in.rdbuf();
  run.err = text.str();
  std::error_code ec;
  std::filesystem::remove_all(std::filesystem::path(errFile).parent_path(), ec);
  return run;
}

std::vector<std::string> StoreRows(const std::string& dataDir) {
  return hx::storage_testing::QueryRows((std::filesystem::path(dataDir) / hx::Settings::kFileName).string(),
                                        "SELECT key, kind, value FROM settings ORDER BY key");
}

}  // namespace hexpress::test
