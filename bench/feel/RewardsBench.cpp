// The first city with the courier standing still, drawn as a player sees it: first a run of
// frames with nothing going on, then the same number with a delivery's confetti, ring and
// "+N" and a gem's sparkle set off over and over, so several bursts are always in the air.
// Each frame is timed to the end of the GPU's work. Allocations are counted in the burst
// frames after the first few bursts, which bake the text's glyphs and grow the buffers
// (the goal is none).
//
//   hexpress-bench-rewards [--frames N] [--warmup N] [--window WxH] [--every SECONDS]
//                          [--screenshot PATH] [--cash N --gems N --parcels N]
//
// --screenshot saves the frame a third of a second after the first burst and exits; the
// amounts are put on the HUD first (for a picture of the counters with large amounts).
// Needs a GL window (SDL_VIDEODRIVER=offscreen). Ends with one line:
//   RESULT window=WxH frames=F quiet_ms=A burst_ms=B burst_cost_ms=B-A quiet_p99_ms=..
//          burst_p99_ms=.. particles_max=P allocs_per_quiet_frame=Q allocs_per_burst_frame=X
//          max_allocs_burst_frame=Y
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/AllocCounter.h"
#include "engine/core/Api.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/RegisterGameTypes.h"
#include "game/core/ApplicationContext.h"
#include "game/ui/DeliveryRewards.h"

namespace {
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}
// The first bursts bake the text's font size and grow the particle buffers once; what a
// player feels over a session are the bursts after them.
constexpr int kWarmBursts = 4;

double Mean(const std::vector<double>& v) {
  double t = 0;
  for (double x : v) t += x;
  return v.empty() ? 0 : t / static_cast<double>(v.size());
}
}  // namespace

int main(int argc, char** argv) {
  int frames = 600, warmup = 120;
  float every = 0.4f;
  std::string window = "540x960", screenshot;
  long long cash = -1, gems = -1, parcels = -1;
  for (int i = 1; i + 1 < argc; ++i) {
    if (!std::strcmp(argv[i], "--frames")) frames = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--warmup")) warmup = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--window")) window = argv[i + 1];
    if (!std::strcmp(argv[i], "--every")) every = static_cast<float>(std::atof(argv[i + 1]));
    if (!std::strcmp(argv[i], "--screenshot")) screenshot = argv[i + 1];
    if (!std::strcmp(argv[i], "--cash")) cash = std::atoll(argv[i + 1]);
    if (!std::strcmp(argv[i], "--gems")) gems = std::atoll(argv[i + 1]);
    if (!std::strcmp(argv[i], "--parcels")) parcels = std::atoll(argv[i + 1]);
  }
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "hexpress-bench-rewards";
  std::filesystem::remove_all(data);

  hx::App app;
  hx::AppOptions& o = app.options();
  o.headless = false;
  if (std::sscanf(window.c_str(), "%dx%d", &o.width, &o.height) != 2) return 2;
  o.frames = 0;
  o.seed = 1;
  o.seedSet = true;
  o.dataDir = data.string();
  if (const char* content = std::getenv("HEXPRESS_CONTENT")) o.contentDir = content;
  app.OnSetUp([] { hexpress::RegisterGameTypes(); });
  // The picture is taken inside the frame, before the window presents it.
  bool shotWanted = false, shotTaken = false;
  app.OnFrame([&] {
    hx::Time::SetTargetFrameRate(0);
    if (shotWanted && !shotTaken) {
      shotTaken = true;
      if (hx::Renderer* r = hx::Renderer::Get()) r->SaveScreenshot(screenshot);
    }
  });
  if (!app.SetUp()) return 1;
  hx::LogCapture log(false);

  hexpress::ApplicationContext* ctx = hx::FindObjectOfType<hexpress::ApplicationContext>();
  hexpress::DeliveryRewards* rewards = hx::FindObjectOfType<hexpress::DeliveryRewards>();
  if (!ctx || !rewards || !ctx->view || !ctx->view->player) {
    std::fprintf(stderr, "no game scene with rewards\n");
    return 1;
  }
  if (hexpress::GameModel* model = ctx->model.Get()) {
    if (cash >= 0) model->balanceModel.cashModel.SetAmount(static_cast<uint64_t>(cash));
    if (gems >= 0) model->balanceModel.gemModel.SetAmount(static_cast<uint64_t>(gems));
    if (parcels >= 0) model->balanceModel.parcelsModel.SetAmount(static_cast<uint64_t>(parcels));
  }
  hx::Renderer* renderer = hx::Renderer::Get();
  // A receiver's place in front of the courier, where the camera looks.
  const hx::Vec3 courier = ctx->view->player->transform().position();
  const hx::Vec3 spot = courier + hx::Vec3(1.2f, 0, 2.5f);

  std::vector<double> quiet, burst;
  uint64_t allocs = 0, maxAllocs = 0, quietAllocs = 0;
  size_t particlesMax = 0;
  float sinceBurst = 1e9f;
  int bursts = 0;
  const int total = warmup + 2 * frames;
  for (int frame = 0; frame < total; ++frame) {
    const bool bursting = frame >= warmup + frames || (!screenshot.empty() && frame >= warmup);
    bool burstNow = false;
    if (bursting) {
      sinceBurst += hx::Time::DeltaTime();
      if (sinceBurst >= every) {
        sinceBurst = 0;
        burstNow = true;
      }
    }
    const uint64_t a0 = hx::AllocCounter::Count();
    const auto t0 = std::chrono::steady_clock::now();
    if (burstNow) {
      rewards->CelebrateDelivery(3, spot);
      rewards->CelebrateGem(courier);
      ++bursts;
    }
    if (!app.Tick()) break;
    if (renderer) renderer->Finish();
    const auto t1 = std::chrono::steady_clock::now();
    const uint64_t spent = hx::AllocCounter::Count() - a0;
    const double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
    if (!screenshot.empty()) {
      if (shotTaken) break;
      if (bursting && sinceBurst + hx::Time::DeltaTime() >= 0.33f) shotWanted = true;
      continue;
    }
    if (frame < warmup) continue;
    if (frame < warmup + frames) {
      quiet.push_back(ms);
      quietAllocs += spent;
    } else if (bursts > kWarmBursts) {
      burst.push_back(ms);
      allocs += spent;
      maxAllocs = std::max(maxAllocs, spent);
      if (spent && std::getenv("HEXPRESS_BENCH_TRACE"))
        std::printf("burst frame %d allocs %llu%s\n", frame, (unsigned long long)spent, burstNow ? " (burst)" : "");
      size_t live = 0;
      for (const hx::ParticleSystem* p : hx::ParticleSystem::All()) live += p->particleCount();
      particlesMax = std::max(particlesMax, live);
    }
  }
  log.Clear();
  if (screenshot.empty()) {
    std::printf(
        "RESULT window=%s frames=%zu quiet_ms=%.3f burst_ms=%.3f burst_cost_ms=%.3f quiet_p99_ms=%.3f "
        "burst_p99_ms=%.3f particles_max=%zu allocs_per_quiet_frame=%.3f allocs_per_burst_frame=%.3f "
        "max_allocs_burst_frame=%llu\n",
        window.c_str(), burst.size(), Mean(quiet), Mean(burst), Mean(burst) - Mean(quiet), Percentile(quiet, 0.99),
        Percentile(burst, 0.99), particlesMax,
        quiet.empty() ? 0.0 : static_cast<double>(quietAllocs) / double(quiet.size()),
        burst.empty() ? 0.0 : static_cast<double>(allocs) / double(burst.size()),
        static_cast<unsigned long long>(maxAllocs));
  } else {
    std::printf("saved %s\n", screenshot.c_str());
  }
  std::fflush(stdout);
  app.TearDown();
  std::filesystem::remove_all(data);
  return 0;
}
