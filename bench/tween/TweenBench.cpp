// Tween update cost: N tweens of every kind (scale, world and local moves, rotations, value
// tweens on a component) advanced through real engine frames. Two phases: "running", where
// every tween is mid-way and nothing starts or ends, must not touch the heap at all; "churn",
// where tweens end and their completion callbacks start the next ones, shows what restarting
// costs once the pool has grown. The last line is the machine-readable summary; the program
// fails when the running phase allocates.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace {

class Gauge : public hx::Component {
  HX_TYPE(Gauge, hx::Component)

 public:
  hx::Vec3 value{0, 0, 0};
};

constexpr float kDt = 1.0f / 60;
long g_restarts = 0;

void StartOne(hx::Tweens& tweens, hx::Transform& t, Gauge& g, int kind, float duration, bool chain);

// Each tween, when it ends, starts the next one on the same target, as a looping idle
// animation in the game does.
void Restart(hx::Tweens& tweens, hx::Transform& t, Gauge& g, int kind, float duration) {
  ++g_restarts;
  StartOne(tweens, t, g, kind, duration, true);
}

void StartOne(hx::Tweens& tweens, hx::Transform& t, Gauge& g, int kind, float duration, bool chain) {
  const float sign = t.localScale().x > 1.5f ? -1.0f : 1.0f;
  hx::Tween tween;
  switch (kind % 5) {
    case 0:
      tween = tweens.ScaleTo(t, hx::Vec3(sign > 0 ? 2.0f : 1.0f), duration);
      break;
    case 1:
      tween = tweens.MoveTo(t, t.position() + hx::Vec3(sign, 0, 0), duration);
      break;
    case 2:
      tween = tweens.LocalMoveTo(t, t.localPosition() + hx::Vec3(0, sign, 0), duration);
      break;
    case 3:
      tween = tweens.LocalRotateTo(t, {0, sign > 0 ? 90.0f : 0.0f, 0}, duration);
      break;
    default:
      tween = tweens.To(
          g, [p = &g] { return p->value; }, [p = &g](hx::Vec3 v) { p->value = v; }, g.value + hx::Vec3(sign), duration);
      break;
  }
  tween.SetEase(static_cast<hx::Ease>(kind % 14));
  if (chain) tween.OnComplete([&tweens, &t, &g, kind, duration] { Restart(tweens, t, g, kind, duration); });
}

struct Phase {
  double usPerFrame;
  double allocsPerFrame;
};

Phase Measure(hx::Engine& engine, int frames) {
  const uint64_t a0 = hx::AllocCounter::Count();
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) engine.Frame(kDt);
  const auto t1 = std::chrono::steady_clock::now();
  const uint64_t allocs = hx::AllocCounter::Count() - a0;
  return {std::chrono::duration<double, std::micro>(t1 - t0).count() / frames, static_cast<double>(allocs) / frames};
}

}  // namespace

int main(int argc, char** argv) {
  int n = 2000, frames = 1000;
  for (int i = 1; i + 1 < argc; ++i) {
    if (!std::strcmp(argv[i], "--n")) n = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--frames")) frames = std::atoi(argv[i + 1]);
  }
  std::vector<std::pair<hx::Transform*, Gauge*>> targets;
  double usEmpty, running, runningAllocs, churn, churnAllocs, restartsPerFrame;
  {
    hx::Engine engine;
    hx::Tweens tweens{engine};
    for (int i = 0; i < n; ++i) {
      hx::GameObject* go = engine.scene().CreateObject("t" + std::to_string(i));
      targets.emplace_back(&go->transform(), go->AddComponent<Gauge>());
    }
    usEmpty = Measure(engine, frames).usPerFrame;  // the frame loop alone, for reference

    // Running: long tweens, none ends during the measurement.
    for (int i = 0; i < n; ++i) StartOne(tweens, *targets[i].first, *targets[i].second, i, 1e6f, false);
    Measure(engine, 10);
    Phase p = Measure(engine, frames);
    running = p.usPerFrame - usEmpty;
    runningAllocs = p.allocsPerFrame;
    tweens.KillAll();

    // Churn: tweens of 3 to 30 frames restarting themselves; warm up until the pool stops growing.
    for (int i = 0; i < n; ++i)
      StartOne(tweens, *targets[i].first, *targets[i].second, i, kDt * static_cast<float>(3 + i % 28), true);
    Measure(engine, 200);
    const long restarts0 = g_restarts;
    p = Measure(engine, frames);
    restartsPerFrame = static_cast<double>(g_restarts - restarts0) / frames;
    churn = p.usPerFrame - usEmpty;
    churnAllocs = p.allocsPerFrame;
    tweens.KillAll();
  }
  std::printf("%d tweens, %d frames of %.4f s\n", n, frames, kDt);
  std::printf("  running: %.1f us per frame (%.1f ns per tween), %.3f allocations per frame\n", running,
              running * 1000 / n, runningAllocs);
  std::printf("  churn:   %.1f us per frame, %.1f restarts and %.3f allocations per frame (%.2f per restart)\n", churn,
              restartsPerFrame, churnAllocs, churnAllocs / restartsPerFrame);
  std::printf(
      "RESULT tweens=%d running_us_per_frame=%.1f running_ns_per_tween=%.1f running_allocs_per_frame=%.3f "
      "churn_us_per_frame=%.1f churn_allocs_per_frame=%.3f\n",
      n, running, running * 1000 / n, runningAllocs, churn, churnAllocs);
  if (runningAllocs > 0) {
    std::fprintf(stderr, "running tweens allocated on the heap\n");
    return 1;
  }
  return 0;
}
