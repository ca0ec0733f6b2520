// The animation-callback loop and the IndexedDB flush of the browser build.
//
// Frame pacing is the browser's: a frame runs when the display asks for one. The app's own
// pacing (sleeping away what is left of a frame for Time's target rate) would be a busy wait
// here, since a page without threads cannot sleep, and would make every frame miss the next
// display refresh. So the loop takes any target rate the game sets, turns it into the
// animation callback's interval, and leaves Time's rate at zero while the app runs.
#include "engine/app/web/WebLoop.h"

#include <emscripten.h>

#include <array>
#include <cmath>

#include "engine/app/App.h"
#include "engine/core/Time.h"
#include "engine/storage/Settings.h"

// The page's side of these moments (hexpress.lib.js).
extern "C" {
void hexpress_page_first_frame(double pageMs);
void hexpress_page_stopped();
void hexpress_page_flush();
}

namespace hx::web {

namespace {

// A ring of recent frames: enough for about two seconds at 60 fps, fixed so that nothing
// allocates per frame.
constexpr int kRing = 128;

struct Loop {
  App* app = nullptr;
  const StatList* stats = nullptr;
  LoopFigures figures;
  std::array<double, kRing> startMs{};
  std::array<double, kRing> spentMs{};
  int displayFramesPerAppFrame = 1;
};
Loop g;

void ApplyTargetRate() {
  const int want = Time::TargetFrameRate();
  if (want <= 0) return;
  // Assumes a 60 Hz display: 60 and above runs every refresh, 30 every second one.
  const int interval = want >= 60 ? 1 : static_cast<int>(std::lround(60.0 / want));
  if (interval != g.displayFramesPerAppFrame) {
    g.displayFramesPerAppFrame = interval;
    emscripten_set_main_loop_timing(EM_TIMING_RAF, interval);
  }
  Time::SetTargetFrameRate(0);
}

void Frame() {
  ApplyTargetRate();
  const double t0 = emscripten_get_now();
  const bool goOn = g.app->Tick();
  const double t1 = emscripten_get_now();

  LoopFigures& f = g.figures;
  const int slot = static_cast<int>(f.frames % kRing);
  g.startMs[slot] = t0;
  g.spentMs[slot] = t1 - t0;
  ++f.frames;
  if (f.frames == 1) {
    f.firstFrameMs = t1;
    hexpress_page_first_frame(t1);
  }
  if (!goOn) {
    // --frames ran out, or the player quit: stop drawing and keep what was stored.
    emscripten_cancel_main_loop();
    f.running = false;
    g.app->TearDown();
    FlushStore();
    hexpress_page_stopped();
  }
}

}  // namespace

void RunInBrowser(App& app, const StatList& stats) {
  g.app = &app;
  g.stats = &stats;
  g.figures.startMs = emscripten_get_now();
  g.figures.running = true;
  Settings::Get().SetAfterWriteHook(FlushStore);
  // Writes made while the first scene loaded came before the hook.
  FlushStore();
  // 0 fps: on the animation callback. No simulated infinite loop: that unwinds the stack by
  // a JS throw, which WebAssembly's exceptions catch like any other and so would run the
  // destructors of main() and destroy the app under its own callbacks. The call returns;
  // the caller returns from main() with the app kept alive.
  emscripten_set_main_loop(Frame, 0, 0);
  // The first frame at once rather than at the next animation callback, up to a display
  // frame later: the page shows it at its next paint either way.
  Frame();
}

LoopFigures CurrentFigures() {
  LoopFigures f = g.figures;
  const long n = f.frames < kRing ? f.frames : kRing;
  if (n >= 2) {
    const int last = static_cast<int>((f.frames - 1) % kRing);
    const int first = static_cast<int>((f.frames - n) % kRing);
    const double span = g.startMs[last] - g.startMs[first];
    f.fps = span > 0 ? (n - 1) * 1000.0 / span : 0;
    double spent = 0;
    for (long i = 0; i < n; ++i) spent += g.spentMs[static_cast<size_t>(i)];
    f.tickMs = spent / n;
  }
  return f;
}

const StatList* AppStats() { return g.stats; }

void FlushStore() { hexpress_page_flush(); }

}  // namespace hx::web
