// The courier's weapon in the first city, headless, with nobody steering: the frame with the
// courier standing still, then the frame with its attack signal raised every frame (as when
// an enemy chases it within range), so that the weapon fires at its rate of fire. Bullets
// live two seconds, so the firing phase starts after a warm-up of firing, when as many
// bullets end each second as are made. Reports the heap allocations a volley costs over its
// bullets' whole lives (made, flown, ended), beside the standing frame.
//
//   hexpress-bench-weapon [--frames N] [--seed S]
//
// Ends with one line:
//   RESULT frames=F volleys=V bullets_alive=B idle_ms_per_frame=.. firing_ms_per_frame=..
//          idle_allocs_per_frame=.. firing_allocs_per_frame=.. allocs_per_volley=..
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/app/App.h"
#include "engine/core/AllocCounter.h"
#include "engine/core/Api.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/RegisterGameTypes.h"
#include "game/core/ApplicationContext.h"
#include "game/equipment/BulletFlight.h"
#include "game/equipment/CourierEquipment.h"
#include "game/units/PlayerView.h"

namespace {

struct Phase {
  double ms = 0;
  uint64_t allocs = 0;
  int volleys = 0;
};

int BulletsAlive() {
  int n = 0;
  for (hx::GameObject* root : hx::ActiveScene().roots())
    if (auto* flight = root->GetComponent<hexpress::BulletFlight>(); flight && flight->IsFlying()) ++n;
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 1800;
  unsigned long seed = 1;
  for (int i = 1; i + 1 < argc; ++i) {
    if (!std::strcmp(argv[i], "--frames")) frames = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--seed")) seed = std::strtoul(argv[i + 1], nullptr, 10);
  }
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "hexpress-bench-weapon";
  std::filesystem::remove_all(data);
  hx::App app;
  hx::AppOptions& o = app.options();
  o.headless = true;
  o.frames = 1000000;
  o.seed = seed;
  o.seedSet = true;
  o.dataDir = data.string();
  if (const char* content = std::getenv("HEXPRESS_CONTENT")) o.contentDir = content;
  bool firing = false;
  hexpress::PlayerView* courier = nullptr;
  app.OnSetUp([] { hexpress::RegisterGameTypes(); });
  app.OnFrame([&] {
    if (firing && courier) courier->OnCanAttack();
  });
  if (!app.SetUp()) return 1;
  hx::LogCapture log(false);
  for (int i = 0; i < 120; ++i) app.Tick();
  auto* ctx = hx::FindObjectOfType<hexpress::ApplicationContext>();
  auto* equipment = hx::FindObjectOfType<hexpress::CourierEquipment>();
  courier = ctx && ctx->view ? ctx->view->playerView.Get() : nullptr;
  hexpress::WeaponView* weapon = equipment ? equipment->GetWeaponView() : nullptr;
  if (!courier || !weapon) {
    std::fprintf(stderr, "the scene has no courier with a weapon\n");
    return 1;
  }

  auto run = [&](int n) {
    Phase p;
    for (int i = 0; i < n; ++i) {
      const float timerBefore = weapon->GetFireTimer();
      const uint64_t a0 = hx::AllocCounter::Count();
      const auto t0 = std::chrono::steady_clock::now();
      app.Tick();
      const auto t1 = std::chrono::steady_clock::now();
      p.allocs += hx::AllocCounter::Count() - a0;
      p.ms += std::chrono::duration<double, std::milli>(t1 - t0).count();
      if (weapon->GetFireTimer() < timerBefore) ++p.volleys;
      log.Clear();
    }
    return p;
  };
  const Phase idle = run(frames);
  firing = true;
  run(180);  // three seconds: bullets now end as fast as they are made
  const Phase fire = run(frames);
  const int alive = BulletsAlive();
  const double n = frames;
  const double perVolley =
      fire.volleys ? (static_cast<double>(fire.allocs) - static_cast<double>(idle.allocs)) / fire.volleys : 0;
  std::printf(
      "RESULT frames=%d volleys=%d bullets_alive=%d idle_ms_per_frame=%.4f firing_ms_per_frame=%.4f "
      "idle_allocs_per_frame=%.3f firing_allocs_per_frame=%.3f allocs_per_volley=%.1f\n",
      frames, fire.volleys, alive, idle.ms / n, fire.ms / n, static_cast<double>(idle.allocs) / n,
      static_cast<double>(fire.allocs) / n, perVolley);
  std::fflush(stdout);
  app.TearDown();
  std::filesystem::remove_all(data);
  return 0;
}
