// Frame-loop cost: N components with a trivial per-frame callback (and a few routines and
// event raises, as a game frame has), measured over many frames after a warm-up. Prints
// one RESULT line with the time per frame and the heap allocations per frame.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace {

hx::Event<int> g_tick;

class Spinner : public hx::Component {
  HX_TYPE(Spinner, hx::Component)

 public:
  float angle = 0;
  void Update() override { angle += 1.0f; }
};

class Pulse : public hx::Component {
  HX_TYPE(Pulse, hx::Component)

 public:
  int seen = 0;
  void Start() override { StartRoutine(Loop()); }
  hx::Routine Loop() {
    for (;;) {
      co_await hx::NextFrame();
      g_tick.Raise(++seen);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  int n = 10000, frames = 2000;
  for (int i = 1; i + 1 < argc; ++i) {
    if (!std::strcmp(argv[i], "--n")) n = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--frames")) frames = std::atoi(argv[i + 1]);
  }
  hx::Engine engine;
  hx::Scene& scene = engine.scene();
  size_t batch = scene.BeginBatch();
  for (int i = 0; i < n; ++i) {
    // Ten components per object, as a busy scene has.
    static hx::GameObject* holder = nullptr;
    if (i % 10 == 0) holder = scene.CreateObject("o" + std::to_string(i));
    holder->AddComponent<Spinner>();
  }
  for (int i = 0; i < 16; ++i) scene.CreateObject("pulse")->AddComponent<Pulse>();
  int raised = 0;
  g_tick.Add([&raised](int) { ++raised; });
  scene.EndBatch(batch);

  for (int i = 0; i < 100; ++i) engine.Frame(1.0f / 60);  // warm-up: starts, list growth
  uint64_t a0 = hx::AllocCounter::Count();
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) engine.Frame(1.0f / 60);
  auto t1 = std::chrono::steady_clock::now();
  uint64_t allocs = hx::AllocCounter::Count() - a0;
  double ms = std::chrono::duration<double, std::milli>(t1 - t0).count() / frames;
  std::printf("RESULT components=%d frames=%d ms_per_frame=%.4f allocs_per_frame=%.3f events=%d\n", n, frames, ms,
              double(allocs) / frames, raised);
  return 0;
}
