// The first city as a player sees it, played by the automatic player: the cost of a frame,
// optionally with a crowd of enemies called up at the start, and the heap allocations of
// frames in which nothing was created or destroyed (quiet frames: walking, chasing,
// turning, counting, with no parcel, piece or enemy coming or going).
//
//   hexpress-bench-game [--frames N] [--warmup N] [--enemies N] [--seed S] [--window WxH]
//                       [--no-ambient] [--no-weapon] [--no-bot] [--shop] [--screenshot PNG]
//                       [--quality low|medium|high|auto]
//
// --no-ambient switches the city's ambient life off after loading (skaters, trains, props
// and their animations, and the objects of the city's ambient layout), for the cost beside
// it. --no-weapon takes the courier's weapon away at the start, for the same run without
// shooting. --shop opens the equipment shop after loading and keeps it open (a second camera
// drawing the carousel into a screen-sized target shown full screen); the automatic player
// then stands still, so compare it with --no-bot.
//
// Under callgrind started with --instr-atstart=no, only the measured frames are looked at
// (instruction and cache-miss counts of a frame, steadier than its time on a busy machine).
//
// Headless unless --window is given (then it draws into a window, unpaced, for the frame
// rate it could reach; run it under xvfb-run without a display; --quality as the game's, auto
// by default). Ends with one line:
//   RESULT mode=... ambient=0|1 weapon=0|1 enemies=N frames=F ms_per_frame=M p50_ms=.. p99_ms=.. fps=..
//          quiet_frames=Q allocs_per_quiet_frame=A max_allocs_quiet_frame=X
//          own_allocs_per_quiet_frame=O max_own_allocs_quiet_frame=Y driver_allocs_per_quiet_frame=G
//          (own: the game's; driver: made inside GL calls, by the graphics driver)
//          allocs_per_frame=B deliveries=D enemies_alive_end=E bot=0|1 shop=off|popup|stage|none
//          quality=... scale=S msaa=M shadows=none|hard|soft draw_calls=C triangles=T
//          (with --window: the renderer's options, and the last measured frame's counts)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include "bench/game/ShopStage.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/app/App.h"
#include "engine/core/AllocCounter.h"
#include "engine/core/Api.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "game/RegisterGameTypes.h"
#include "game/ambient/BuoyAnimation.h"
#include "game/ambient/FishAnimation.h"
#include "game/ambient/InfinityTrajectory.h"
#include "game/ambient/PulsAnimation.h"
#include "game/ambient/RandomAnimation.h"
#include "game/ambient/RotateAnimation.h"
#include "game/ambient/SkaterController.h"
#include "game/ambient/TrainController.h"
#include "game/ambient/TreeAnimation.h"
#include "game/bot/BenchEnemies.h"
#include "game/bot/Bot.h"
#include "game/core/ApplicationContext.h"

namespace {
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}
template <class... T>
void SwitchOff(hx::Scene& scene) {
  auto off = [&scene]<class C>(C*) {
    std::vector<C*> all;
    scene.FindObjectsOfType<C>(all, true);
    for (C* c : all) c->SetEnabled(false);
  };
  (off(static_cast<T*>(nullptr)), ...);
}

// Every ambient component off, and the city's ambient layout (its skaters, railway, boats)
// out of the scene.
void SwitchOffAmbient() {
  hx::Scene& scene = hx::Engine::Get()->scene();
  SwitchOff<hexpress::SkaterController, hexpress::TrainController, hexpress::TreeAnimation, hexpress::FishAnimation,
            hexpress::BuoyAnimation, hexpress::PulsAnimation, hexpress::RotateAnimation, hexpress::RandomAnimation,
            hexpress::InfinityTrajectory, hx::Animator, hx::ClipPlayer>(scene);
  while (hx::GameObject* layout = scene.Find("Ambient")) layout->SetActive(false);
}
}  // namespace

int main(int argc, char** argv) {
  int frames = 3600, warmup = 300, enemies = 0;
  unsigned long seed = 1;
  std::string window, screenshot, quality = "auto";
  bool ambient = true, weapon = true, botOn = true, shop = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--no-ambient")) ambient = false;
    if (!std::strcmp(argv[i], "--no-weapon")) weapon = false;
    if (!std::strcmp(argv[i], "--no-bot")) botOn = false;
    if (!std::strcmp(argv[i], "--shop")) shop = true;
  }
  if (shop) botOn = false;
  for (int i = 1; i + 1 < argc; ++i) {
    if (!std::strcmp(argv[i], "--frames")) frames = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--warmup")) warmup = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--enemies")) enemies = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--seed")) seed = std::strtoul(argv[i + 1], nullptr, 10);
    if (!std::strcmp(argv[i], "--window")) window = argv[i + 1];
    if (!std::strcmp(argv[i], "--screenshot")) screenshot = argv[i + 1];
    if (!std::strcmp(argv[i], "--quality")) quality = argv[i + 1];
  }
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "hexpress-bench-game";
  std::filesystem::remove_all(data);

  hx::App app;
  hx::AppOptions& o = app.options();
  o.headless = window.empty();
  if (!window.empty() && std::sscanf(window.c_str(), "%dx%d", &o.width, &o.height) != 2) return 2;
  o.frames = warmup + frames + 1;
  o.screenshot = screenshot;  // the last frame, with --window
  o.seed = seed;
  o.seedSet = true;
  o.quality = quality;
  o.dataDir = data.string();
  if (const char* content = std::getenv("HEXPRESS_CONTENT")) o.contentDir = content;
  hexpress::Bot bot;
  bot.verbose = false;
  app.OnSetUp([&] {
    hexpress::RegisterGameTypes();
    app.AddInputSource(&bot.input());  // beside the window's devices, as the program does
  });
  bool called = enemies == 0;
  std::string callFailure;
  app.OnFrame([&] {
    if (!called) called = hexpress::CallUpEnemies(enemies, callFailure) > 0;
    if (botOn) bot.Step();
    // A window would pace itself to the scene's frame rate; measure what it could do instead.
    if (!window.empty()) hx::Time::SetTargetFrameRate(0);
  });
  if (!app.SetUp()) return 1;
  if (!ambient) SwitchOffAmbient();
  if (!weapon)
    if (auto* ctx = hx::FindObjectOfType<hexpress::ApplicationContext>(); ctx && ctx->view)
      ctx->view->weaponModel.SetConfig(nullptr);
  const char* shopMode = shop ? hexpress::bench::OpenShop() : "off";

  std::vector<double> ms;
  ms.reserve(static_cast<size_t>(frames));
  uint64_t allocs = 0, quietAllocs = 0, maxQuiet = 0, quietDriver = 0, maxQuietOwn = 0;
  int quiet = 0;
  int frame = 0;
  hx::Renderer::Stats drawn;
  // Every spawn and every game event writes a log line; lines are kept here, off stderr.
  hx::LogCapture log(false);
  bool lastQuiet = false;
  const auto wallStart = std::chrono::steady_clock::now();
  auto measuredStart = wallStart;
  for (;;) {
    const bool measure = frame >= warmup;
    if (frame == warmup) {
      measuredStart = std::chrono::steady_clock::now();
      CALLGRIND_START_INSTRUMENTATION;
    }
    if (frame == warmup + frames) CALLGRIND_STOP_INSTRUMENTATION;
    const uint32_t liveBefore = hx::Object::LiveCount();
    const size_t linesBefore = log.Lines().size();
    const uint64_t a0 = hx::AllocCounter::Count(), d0 = hx::AllocCounter::DriverCount();
    const auto t0 = std::chrono::steady_clock::now();
    const bool more = app.Tick();
    const auto t1 = std::chrono::steady_clock::now();
    const uint64_t spent = hx::AllocCounter::Count() - a0;
    const uint64_t driverSpent = hx::AllocCounter::DriverCount() - d0;
    if (measure && frame < warmup + frames) {
      ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
      // HEXPRESS_BENCH_SLOW=ms lists the measured frames longer than that, with what came,
      // went and was logged in them: whether a slow frame is a spike of some event or a phase.
      static const double slowMs =
          std::getenv("HEXPRESS_BENCH_SLOW") ? std::atof(std::getenv("HEXPRESS_BENCH_SLOW")) : 0;
      if (slowMs > 0 && ms.back() > slowMs)
        std::printf("slow frame %d %.3f ms allocs %llu live %+d lines %zu\n", frame, ms.back(),
                    (unsigned long long)spent, int(hx::Object::LiveCount()) - int(liveBefore),
                    log.Lines().size() - linesBefore);
      allocs += spent;
      if (const hx::Renderer* r = hx::Renderer::Get()) drawn = r->stats();
      // Quiet: nothing came or went, no event was told, in this frame or the one before (a
      // new object's first frame still sets itself up).
      const bool calm = hx::Object::LiveCount() == liveBefore && log.Lines().size() == linesBefore;
      const bool wasQuiet = lastQuiet;
      lastQuiet = calm;
      if (calm && wasQuiet) {
        ++quiet;
        quietAllocs += spent;
        maxQuiet = std::max(maxQuiet, spent);
        quietDriver += driverSpent;
        maxQuietOwn = std::max(maxQuietOwn, spent - driverSpent);
        if (spent && std::getenv("HEXPRESS_BENCH_TRACE"))
          std::printf("quiet frame %d allocs %llu (driver %llu)\n", frame, (unsigned long long)spent,
                      (unsigned long long)driverSpent);
      }
    }
    ++frame;
    if (!more) break;
  }
  hx::Renderer::Options options;
  if (hx::Renderer* r = hx::Renderer::Get()) options = r->options();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - measuredStart).count();
  double total = 0;
  for (double m : ms) total += m;
  const size_t n = ms.size();
  log.Clear();
  std::printf(
      "RESULT mode=%s ambient=%d weapon=%d enemies=%d frames=%zu ms_per_frame=%.4f p50_ms=%.4f p99_ms=%.4f fps=%.1f "
      "quiet_frames=%d "
      "allocs_per_quiet_frame=%.3f max_allocs_quiet_frame=%llu own_allocs_per_quiet_frame=%.3f "
      "max_own_allocs_quiet_frame=%llu driver_allocs_per_quiet_frame=%.3f allocs_per_frame=%.2f deliveries=%d "
      "enemies_alive_end=%d bot=%d shop=%s quality=%s scale=%.2f msaa=%d shadows=%s "
      "draw_calls=%d triangles=%lld\n",
      window.empty() ? "headless" : "window", ambient ? 1 : 0, weapon ? 1 : 0, enemies, n,
      n ? total / static_cast<double>(n) : 0.0, Percentile(ms, 0.5), Percentile(ms, 0.99),
      wall > 0 ? static_cast<double>(n) / wall : 0.0, quiet, quiet ? static_cast<double>(quietAllocs) / quiet : 0.0,
      static_cast<unsigned long long>(maxQuiet), quiet ? static_cast<double>(quietAllocs - quietDriver) / quiet : 0.0,
      static_cast<unsigned long long>(maxQuietOwn), quiet ? static_cast<double>(quietDriver) / quiet : 0.0,
      n ? static_cast<double>(allocs) / static_cast<double>(n) : 0.0, bot.deliveries(), bot.enemies(), botOn ? 1 : 0,
      shopMode, quality.c_str(), options.resolutionScale, options.msaaSamples,
      !options.shadows      ? "none"
      : options.softShadows ? "soft"
                            : "hard",
      drawn.drawCalls, static_cast<long long>(drawn.triangles));
  std::fflush(stdout);
  app.TearDown();
  std::filesystem::remove_all(data);
  return 0;
}
