// The program's set-up and frame loop. Headless runs never touch SDL or GL; windowed runs
// go through the window module (Window.h), which owns the platform side.
#include "engine/app/App.h"

#include <sys/resource.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <thread>

#include "engine/animation/RegisterAnimationTypes.h"
#include "engine/app/AppServices.h"
#include "engine/app/RunInput.h"
#include "engine/app/ScreenTargets.h"
#include "engine/app/StartupStages.h"
#include "engine/audio/Audio.h"
#include "engine/core/AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ContentLocation.h"
#include "engine/data/Dump.h"
#include "engine/data/SceneFiles.h"
#include "engine/input/InputMux.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/storage/Settings.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RegisterUiTypes.h"
#include "engine/ui/UiSystem.h"
#ifdef __EMSCRIPTEN__
#include "engine/app/web/WebLoop.h"
#endif

namespace hx {

namespace {

// Checks of flag values, so a bad one stops the program with a line naming the flag instead
// of running on a value that freezes the game, or on the player's real store.
CLI::Validator Check(std::string name, std::function<std::string(const std::string&)> problem) {
  return CLI::Validator([problem = std::move(problem)](std::string& value) { return problem(value); }, std::move(name),
                        "");
}

const CLI::Validator kNotEmpty =
    Check("", [](const std::string& v) { return v.empty() ? std::string("must not be empty") : std::string(); });

// A frame delta: a finite number of seconds above 0 and at most 1.
const CLI::Validator kSeconds = Check("SECONDS", [](const std::string& v) {
  char* end = nullptr;
  const double d = std::strtod(v.c_str(), &end);
  if (v.empty() || *end != '\0' || !std::isfinite(d) || d <= 0 || d > 1)
    return "must be a number of seconds above 0 and at most 1, not '" + v + "'";
  return std::string();
});

// Decimal digits only, within the 64-bit range (the converter would wrap "-1" and clip a
// longer number).
const CLI::Validator kSeed = Check("0..18446744073709551615", [](const std::string& v) {
  const bool digits =
      !v.empty() && v.size() <= 20 && std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!digits || (v.size() == 20 && v > "18446744073709551615"))
    return "must be a whole number from 0 to 18446744073709551615, not '" + v + "'";
  return std::string();
});

// The earliest moment the program itself sees: static initialisation, right after the
// dynamic loader has mapped the libraries.
const std::chrono::steady_clock::time_point g_processStart = std::chrono::steady_clock::now();

// The most memory the process ever had resident, in MB.
double PeakResidentMb() {
  rusage u{};
  if (getrusage(RUSAGE_SELF, &u) != 0) return 0;
  return double(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

std::string FormatMs(double ms) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", ms);
  return buf;
}

// A fresh store only where no data folder was named: one given by --data-dir or the
// environment is the player's choice and is used as it is.
bool UseFreshStore(const AppOptions& o) {
#ifdef __EMSCRIPTEN__
  (void)o;
  return false;  // the page's one store (IndexedDB) is the only one there is
#else
  const char* env = std::getenv("HEXPRESS_DATA_DIR");
  return o.freshStore && o.dataDir.empty() && !(env && *env);
#endif
}

// A new empty folder under the system's temporary folder; "" (the named store is used) when
// none can be made.
std::string MakeFreshStoreFolder() {
  std::error_code error;
  const std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error) return {};
  std::string pattern = (base / "hexpress-run-XXXXXX").string();
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

}  // namespace

struct App::Impl {
  // The program's own flags (AddFlag, AddOption), declared with the engine's when there is a
  // command line to read.
  std::vector<std::function<void(CLI::App&)>> extraOptions;
  RunInput run;  // outlives the services: their input mux plays its scripts
  std::unique_ptr<Settings> settings;
  std::string freshStoreDir;  // the temporary folder of a fresh store, removed at exit
  std::unique_ptr<Engine> engine;
  // Systems of the frame; each orders itself within the frame's moments (System::Order).
  std::unique_ptr<PhysicsWorld> physics;
  std::unique_ptr<Tweens> tweens;
  std::unique_ptr<UiSystem> ui;
  std::unique_ptr<AppServices> services;
  std::unique_ptr<Audio> audio;  // windowed runs only: a headless run never touches audio
  int frame = 0;
  int framesToRun = 0;
  double secondHalfSeconds = 0;
  uint64_t secondHalfAllocs = 0;
  uint64_t secondHalfDriverAllocs = 0;  // of those, made inside the graphics driver
  int secondHalfFrames = 0;
  std::chrono::steady_clock::time_point runStart;
  std::chrono::steady_clock::time_point lastTick;
  double firstFrameMs = 0;  // process start to the first frame presented
  StartupStages stages{g_processStart};
  bool quit = false;
};

App::App() : impl_(std::make_unique<Impl>()) {}

void App::DeclareOptions(CLI::App& c) {
  AppOptions& o = options_;
  c.add_flag("--headless", o.headless, "Run without a window: nothing is drawn, as fast as possible");
  c.add_option("--frames", o.frames,
               "Frames to run, then exit (headless default 600, or the input script's length; windowed: until quit)")
      ->check(CLI::Range(1, std::numeric_limits<int>::max()));
  c.add_option("--dt", o.dt, "Frame delta in seconds (headless; in a window too, frame-exact and unpaced)")
      ->check(kSeconds);
  c.add_option("--seed", o.seed, "Seed of the shared random source (repeatable runs)")
      ->check(kSeed)
      ->each([&o](const std::string&) { o.seedSet = true; });
  c.add_option("--data-dir", o.dataDir,
               "Folder of the stored progress (default $HEXPRESS_DATA_DIR, $XDG_DATA_HOME/hexpress, "
               "~/.local/share/hexpress)")
      ->check(kNotEmpty);
  c.add_option("--content", o.contentDir,
               "Content root folder (default: content next to the program, then the installed data folder)")
      ->check(kNotEmpty);
  c.add_option("--scene", o.scene, "Scene to load, a path under the content root")->check(kNotEmpty);
  c.add_flag("--stats", o.stats, "End the run with one line: RESULT frames=N fps=F ms_per_frame=M ...");
  c.add_option(
      "--window",
      [&o](const CLI::results_t& r) {
        int w = 0, h = 0, used = 0;
        if (r.size() != 1 || std::sscanf(r[0].c_str(), "%dx%d%n", &w, &h, &used) != 2 ||
            used != static_cast<int>(r[0].size()) || w <= 0 || h <= 0 || w > kMaxWindowSide || h > kMaxWindowSide)
          return false;
        o.width = w;
        o.height = h;
        return true;
      },
      "Window size WxH (default 540x960, portrait)");
  c.add_flag("--fullscreen", o.fullscreen, "Open fullscreen");
  c.add_option("--screenshot", o.screenshot, "Save the last frame to this PNG and exit (with --frames)")
      ->check(kNotEmpty);
  c.add_option("--quality", o.quality,
               "Render quality: low, medium, high, or auto (from the renderer, adjusted by the frame time)")
      ->check(CLI::IsMember({"low", "medium", "high", "auto"}));
  c.add_option("--dump-scene", o.dumpScene,
               "Print the objects, components and fields of a scene or template, then exit")
      ->check(kNotEmpty);
  c.add_option("--input-script", o.inputScript, "Play this input script (README: Input scripts) beside the other input")
      ->check(kNotEmpty);
  c.add_option("--record", o.record, "Write the run's input, frame deltas and seed to this file, for --replay")
      ->check(kNotEmpty);
  c.add_option("--replay", o.replay, "Play a --record file back as the only input: the same run again")
      ->check(kNotEmpty);
  c.add_option("--screenshots", o.screenshots, "Save these frames (numbers from 1, comma-separated) as PNGs")
      ->delimiter(',')
      ->check(CLI::Range(1, std::numeric_limits<int>::max()));
  c.add_option("--screenshot-dir", o.screenshotDir, "Folder of the --screenshots pictures (frame-NNNNNN.png)")
      ->check(kNotEmpty);
  c.add_flag("--dump-ui", o.dumpUi,
             "At the end of the run, print every UI element on show: name, rect, text, interactable");
}

App::~App() { TearDown(); }

void App::AddFlag(const std::string& name, bool* target, const std::string& help) {
  impl_->extraOptions.push_back([=](CLI::App& c) { c.add_flag(name, *target, help); });
}
void App::AddOption(const std::string& name, int* target, const std::string& help, int min, int max) {
  impl_->extraOptions.push_back([=](CLI::App& c) { c.add_option(name, *target, help)->check(CLI::Range(min, max)); });
}
void App::AddOption(const std::string& name, std::string* target, const std::string& help) {
  impl_->extraOptions.push_back([=](CLI::App& c) { c.add_option(name, *target, help); });
}
void App::AddInputSource(InputSource* source) {
  if (impl_->services) impl_->services->inputs().Add(source);
  else LogError("App: an input source added before set-up is left out");
}

ScriptPlayer& App::PlayScript(InputScript script) { return impl_->run.Play(std::move(script), options_.scriptFinger); }

void App::AddStat(std::string key, std::function<std::string()> value) {
  stats_.emplace_back(std::move(key), std::move(value));
}

int App::Parse(int argc, char** argv) {
  // Nothing to read, so the defaults stand (a player's start, a page without flags): the
  // parser's set-up is a good part of a browser's first milliseconds.
  if (argc <= 1) return -1;
  CLI::App cli{"Hexpress: deliver parcels across a little hexagon city."};
  DeclareOptions(cli);
  for (auto& declare : impl_->extraOptions) declare(cli);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }
  // A picture of the last frame needs a last frame.
  if (!options_.screenshot.empty() && cli.count("--frames") == 0 && options_.replay.empty()) {
    return cli.exit(CLI::ValidationError("--screenshot", "needs --frames N (or --replay), to know the last frame"));
  }
  options_.dtSet = cli.count("--dt") > 0;
  return -1;
}

bool App::SetUp() {
  Impl& m = *impl_;
  m.stages.Mark("process");  // the libraries' and the program's static set-up, the command line
  // Resolved first: a recording names the content it was made on.
  options_.contentDir = FindContentDirectory(options_.contentDir, options_.scene, ThisProgramsContentSearch());
  if (!m.run.Prepare(options_)) return false;
  if (options_.seedSet) Random::Seed(options_.seed);
  std::string dataDir = ResolveDataDir(options_.dataDir);
  if (UseFreshStore(options_)) {
    m.freshStoreDir = MakeFreshStoreFolder();
    if (!m.freshStoreDir.empty()) {
      dataDir = m.freshStoreDir;
      Log("App: this run plays on a fresh store that goes at exit (--data-dir keeps one)");
    }
  }
  // A new player's file is made after the first frame: until then there is nothing to read.
  m.settings = std::make_unique<Settings>(
      dataDir, [](const std::string& text) { LogError(text); }, [](const std::string& text) { Log(text); },
      Settings::NewFile::Later);
  Settings::Use(m.settings.get());
  m.stages.Mark("settings");
  m.engine = std::make_unique<Engine>();
  AssetDatabase::Default().SetContentDirectory(options_.contentDir);
  InstallSceneLoader(*m.engine);
  TypeRegistry::Register<Transform>();
  RegisterPhysicsTypes();
  RegisterUiTypes();
  RegisterAnimationTypes();
  m.stages.Mark("types");
  m.physics = std::make_unique<PhysicsWorld>(*m.engine);
  m.tweens = std::make_unique<Tweens>(*m.engine);
  m.ui = std::make_unique<UiSystem>(*m.engine);
  m.services = std::make_unique<AppServices>(*m.engine, options_);
  // Opening the device waits for the first frame on screen (a page's for its first touch).
#ifdef __EMSCRIPTEN__
  constexpr AudioOpening kOpening = AudioOpening::OnRequest;
#else
  constexpr AudioOpening kOpening = AudioOpening::SecondFrame;
#endif
  if (!options_.headless && options_.dumpScene.empty())
    m.audio = std::make_unique<Audio>(*m.engine, Audio::kDefaultMaking, kOpening);
  m.stages.Mark("engine");
  for (auto& fn : setUp_) fn();
  m.stages.Mark("game");
  if (!options_.dumpScene.empty()) return true;
  if (!m.services->OpenWindow()) return false;
  m.stages.Mark("window");
  m.run.Install(m.services->inputs(), options_);
  PrepareScreenshots();
  if (!options_.headless) {
    // The level in use when the run ends (the browser's page reads it at any time).
    AddStat("quality", [&m] { return m.services ? m.services->qualityName() : std::string(); });
    AddStat("quality_changes", [&m] { return std::to_string(m.services ? m.services->qualityChanges() : 0); });
  }
  // A run without its scene has nothing to play: the loader's line names the file.
  if (!m.engine->LoadSceneNow(options_.scene)) return false;
  m.stages.Mark("scene");
  for (const std::string& stage : m.stages.Names())
    AddStat("start_" + stage + "_ms", [&m, stage] { return FormatMs(m.stages.Ms(stage)); });
  AddStat("start_frame_ms", [&m] { return FormatMs(m.stages.Ms("frame")); });
  // Headless without --frames: 600 frames, or as long as the input script when it is longer,
  // so its last wait is played out.
  m.framesToRun = options_.frames > 0 ? options_.frames
                  : m.run.replaying() ? m.run.ReplayLength()
                  : options_.headless ? std::max(600, m.run.ScriptLength())
                                      : 0;
  m.runStart = m.lastTick = std::chrono::steady_clock::now();
  return true;
}

bool App::Tick() {
  Impl& m = *impl_;
  if (m.quit) return false;
  const bool measure = m.framesToRun > 0 && m.frame >= m.framesToRun / 2;
  auto t0 = std::chrono::steady_clock::now();
  uint64_t a0 = AllocCounter::Count(), d0 = AllocCounter::DriverCount();

  float dt = options_.dt;
  // A window runs in real time, clamped so a stall does not turn into a jump, unless --dt
  // asks for frame-exact steps.
  const bool realTime = !options_.headless && !options_.dtSet;
  if (realTime) {
    dt = std::chrono::duration<float>(t0 - m.lastTick).count();
    if (m.frame == 0 || dt <= 0) dt = 1.0f / 60;
    if (dt > 0.1f) dt = 0.1f;
  }
  if (!options_.headless && !m.services->PollEvents()) m.quit = true;
  dt = m.run.FrameDelta(dt);
  m.lastTick = t0;
  m.engine->Frame(dt);
  for (auto& fn : onFrame_) fn();
  const bool last = m.framesToRun > 0 && m.frame + 1 >= m.framesToRun;
  if (last && !options_.screenshot.empty()) m.services->SaveScreenshot(options_.screenshot);
  SaveSeriesScreenshot(m.frame + 1);
  m.services->Present();

  auto t1 = std::chrono::steady_clock::now();
  if (m.frame == 0) {
    m.firstFrameMs = std::chrono::duration<double, std::milli>(t1 - g_processStart).count();
    m.stages.Mark("frame", t1);
  }
  m.services->FrameMeasured(std::chrono::duration<float, std::milli>(t1 - t0).count());
  if (measure) {
    m.secondHalfSeconds += std::chrono::duration<double>(t1 - t0).count();
    m.secondHalfAllocs += AllocCounter::Count() - a0;
    m.secondHalfDriverAllocs += AllocCounter::DriverCount() - d0;
    ++m.secondHalfFrames;
  }
  if (m.frame == 1) m.settings->MakeFileNow();  // once the first frame is on screen
  ++m.frame;
  if (realTime) m.services->PaceFrame(t0);
  if (m.framesToRun > 0 && m.frame >= m.framesToRun) m.quit = true;
  return !m.quit;
}

void App::TearDown() {
  Impl& m = *impl_;
  m.run.Finish();
  if (m.engine) {
    // The scene goes first, while every system it talks to on destruction still exists.
    m.engine->scene().DestroyAll();
    m.audio.reset();
    m.services.reset();
    m.ui.reset();
    m.tweens.reset();
    m.physics.reset();
    m.engine.reset();
  }
  Settings::Use(nullptr);
  m.settings.reset();
  if (!m.freshStoreDir.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(m.freshStoreDir, ignored);
    m.freshStoreDir.clear();
  }
}

int App::Run(int argc, char** argv) {
  int code = Parse(argc, argv);
  if (code >= 0) return code;
  for (auto& fn : parsed_) fn();
  if (!SetUp()) {
    TearDown();
    return 1;
  }
  if (!options_.dumpScene.empty()) return DumpAsset(options_.dumpScene, std::cout) ? 0 : 1;
#ifdef __EMSCRIPTEN__
  // A page cannot loop: the browser's animation callback runs Tick from here on, and the
  // last frame tears down.
  web::RunInBrowser(*this, stats_);
  return 0;
#endif
  while (Tick()) {
  }
  if (options_.dumpUi) DumpUi(std::cout);
  if (options_.stats) {
    Impl& m = *impl_;
    double ms = m.secondHalfFrames ? m.secondHalfSeconds * 1000.0 / m.secondHalfFrames : 0;
    double allocs = m.secondHalfFrames ? double(m.secondHalfAllocs) / m.secondHalfFrames : 0;
    double driverAllocs = m.secondHalfFrames ? double(m.secondHalfDriverAllocs) / m.secondHalfFrames : 0;
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - m.runStart).count();
    std::string line = "RESULT frames=" + std::to_string(m.frame);
    char buf[224];
    std::snprintf(buf, sizeof buf,
                  " fps=%.1f ms_per_frame=%.4f allocs_per_frame=%.2f own_allocs_per_frame=%.2f"
                  " driver_allocs_per_frame=%.2f first_frame_ms=%.1f peak_rss_mb=%.1f",
                  wall > 0 ? m.frame / wall : 0.0, ms, allocs, allocs - driverAllocs, driverAllocs, m.firstFrameMs,
                  PeakResidentMb());
    line += buf;
    line += m.services->StatsSuffix();
    for (auto& [key, value] : stats_) line += " " + key + "=" + value();
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  }
  TearDown();
  return 0;
}

}  // namespace hx

namespace hx {

void App::PrepareScreenshots() {
  if (options_.screenshots.empty()) return;
  if (options_.headless) {
    LogError("App: --screenshots needs a window; a headless run draws nothing");
    options_.screenshots.clear();
    return;
  }
  std::error_code ec;
  std::filesystem::create_directories(options_.screenshotDir, ec);
  if (ec) LogError("App: cannot make the screenshot folder " + options_.screenshotDir + ": " + ec.message());
}

void App::SaveSeriesScreenshot(int frameNumber) {
  const auto& list = options_.screenshots;
  if (std::find(list.begin(), list.end(), frameNumber) == list.end()) return;
  char name[32];
  std::snprintf(name, sizeof name, "frame-%06d.png", frameNumber);
  const std::string path = (std::filesystem::path(options_.screenshotDir) / name).string();
  if (impl_->services->SaveScreenshot(path)) Log("App: saved " + path);
}

}  // namespace hx
