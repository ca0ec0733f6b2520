// App: the hexpress program around the engine. Parses the command line, opens the stored
// settings, creates the engine services, loads the first scene and runs frames, either
// headless (as fast as it can, nothing of SDL or GL touched) or in a window. One frame is
// one call of Tick(), so a browser's animation callback can drive it as well as the native
// loop.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace hx {

class InputSource;
class ScriptPlayer;
struct InputScript;

// The largest window side the command line accepts, in pixels.
inline constexpr int kMaxWindowSide = 16384;

struct AppOptions {
  bool headless = false;
  int frames = 0;        // 0: run until quit (headless: 600)
  float dt = 1.0f / 60;  // headless frame delta
  uint64_t seed = 0;
  bool seedSet = false;
  std::string dataDir;
  // A run that must not start from or change the player's progress (the automatic player):
  // without --data-dir or $HEXPRESS_DATA_DIR it plays on a fresh store in a temporary folder
  // that goes at exit, so one seed gives one run every time. The browser keeps its one store.
  bool freshStore = false;
  std::string contentDir;  // empty: found next to the program or installed (ContentLocation.h)
  std::string scene = "scenes/game.json";
  bool stats = false;
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  std::string screenshot;
  std::string dumpScene;
  // Driven runs: scripts, replays, recordings, pictures of chosen frames, the UI listing.
  bool dtSet = false;  // --dt given: a window runs that delta too, unpaced
  std::string inputScript;
  std::string replay;
  std::string record;
  int scriptFinger = 0;          // the finger of a script's taps and drags (the bot's is 0)
  std::vector<int> screenshots;  // frame numbers, counted from 1
  std::string screenshotDir = ".";
  bool dumpUi = false;
  // Render quality: "low", "medium", "high", or "auto" (chosen from the renderer, then
  // moved by the measured frame time).
  std::string quality = "auto";
};

class App {
 public:
  App();
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Extra flags of the program (the game's own); parsed with the engine's.
  void AddFlag(const std::string& name, bool* target, const std::string& help);
  // A value outside [min, max] stops the program with a line naming the flag.
  void AddOption(const std::string& name, int* target, const std::string& help,
                 int min = std::numeric_limits<int>::min(), int max = std::numeric_limits<int>::max());
  void AddOption(const std::string& name, std::string* target, const std::string& help);
  // Called once the command line is read, before anything is set up: the program's own
  // flags may change the options there.
  void OnParsed(std::function<void()> fn) { parsed_.push_back(std::move(fn)); }
  // Called once the engine exists, before the first scene loads (register types, systems).
  void OnSetUp(std::function<void()> fn) { setUp_.push_back(std::move(fn)); }
  // Called after each frame's engine work (a bot steering, a recorder).
  void OnFrame(std::function<void()> fn) { onFrame_.push_back(std::move(fn)); }
  // Another input source beside the devices and scripts (the bot's finger), from OnSetUp on.
  void AddInputSource(InputSource* source);
  // Plays a script from the coming frame on, beside the other input (tests on the real scene).
  ScriptPlayer& PlayScript(InputScript script);
  // key=value pairs added to the --stats RESULT line, read when the run ends.
  void AddStat(std::string key, std::function<std::string()> value);

  // Parses, sets up and runs; the process exit code. In a browser it returns once the frames
  // are handed to the page's animation callback: the App must outlive main() there.
  int Run(int argc, char** argv);
  // Parses only; returns -1 to go on, or an exit code (help, bad flags).
  int Parse(int argc, char** argv);
  bool SetUp();
  // One frame; false once the app should stop.
  bool Tick();
  void TearDown();

  const AppOptions& options() const { return options_; }
  AppOptions& options() { return options_; }

 private:
  void DeclareOptions(CLI::App& cli);
  void PrepareScreenshots();
  void SaveSeriesScreenshot(int frameNumber);

  struct Impl;
  std::unique_ptr<Impl> impl_;
  AppOptions options_;
  std::vector<std::function<void()>> parsed_;
  std::vector<std::function<void()>> setUp_;
  std::vector<std::function<void()>> onFrame_;
  std::vector<std::pair<std::string, std::function<std::string()>>> stats_;
};

}  // namespace hx
