// GameRun: the real game, headless, on the shipped content and scene, driven the way a
// player drives it: through input scripts (README: Input scripts) played by the program's
// own app shell into the real input system, so UI routing, the stick and collider clicks
// all see the input. The store lives in a temporary folder that goes with the run.
//
//   GameRun run({.seed = 3});
//   run.Frames(5);                       // let the first frame's set-up happen
//   run.RunScript("tap @ShopButton\nwait 10");
//   EXPECT_EQ(run.Stored("currency_gems"), "0");
//
// Error lines of a script (bad lines, names that match nothing) go to the log, so a test
// can hold an hx::LogCapture and read them. RunHexpress runs the built program itself, for
// tests of the command line.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/app/ScreenTargets.h"
#include "engine/input/ScriptPlayer.h"
#include "game/bot/Bot.h"

namespace hexpress::test {

struct GameRunOptions {
  uint64_t seed = 1;
  float dt = 1.0f / 60;
  bool bot = false;  // the automatic player steers (a script's taps then use finger 1)
  std::string scene = "scenes/game.json";
};

class GameRun {
 public:
  explicit GameRun(GameRunOptions options = {});
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  // Plays a script from the coming frame on, beside any other; `name` stands for the file
  // in its error lines.
  hx::ScriptPlayer& Play(const std::string& text, const std::string& name = "test script");
  // Plays a script and runs until it has finished, then one more frame so its last events
  // are seen; false when it did not finish within `limit` frames.
  bool RunScript(const std::string& text, int limit = 100000, const std::string& name = "test script");
  // Runs frames; false once the app stopped.
  bool Frames(int n);
  // Marks the first-run tutorial done, reloads the scene as a returning player's and runs
  // its first frames; false once the app stopped.
  bool PastTutorial();
  // Runs until `done` or `limit` frames; the frames run.
  int RunUntil(const std::function<bool()>& done, int limit);

  // The UI elements on show now, and one by name (the top-most; nullptr when none is;
  // valid until the next FindUi).
  std::vector<hx::UiElementInfo> Ui() const { return hx::ListUiElements(); }
  const hx::UiElementInfo* FindUi(const std::string& name);
  // A stored value as text, or "(absent)".
  std::string Stored(const std::string& key) const;
  const std::string& dataDir() const { return dir_; }

  hx::App& app() { return app_; }
  Bot& bot() { return bot_; }
  bool botOn = false;

 private:
  std::string dir_;
  hx::App app_;
  Bot bot_;
  std::vector<hx::UiElementInfo> found_;
};

// The built program run with `args`; stdout and stderr apart, and the exit status.
struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
  // stderr's lines that start with `prefix` ("error ", "info ").
  std::vector<std::string> Lines(const std::string& prefix) const;
};
ProgramRun RunHexpress(const std::string& program, const std::string& args);

// Every row of a store's settings table ("key|kind|value"), sorted by key.
std::vector<std::string> StoreRows(const std::string& dataDir);

}  // namespace hexpress::test
