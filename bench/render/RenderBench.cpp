// Render benchmark: the city fixture drawn off-screen (SDL's offscreen driver, no display)
// with shadows and 4x MSAA, waiting for the GPU after every frame so the time is the real
// cost of a frame. Ends with one RESULT line.
//
//   hexpress-bench-render [--window WxH] [--frames N] [--screenshot out.png] [--shadow-map N]
//                         [--hard-shadows] [--no-msaa] [--no-shadows]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/render/CityFixture.h"
#include "engine/app/Window.h"
#include "engine/core/AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

int main(int argc, char** argv) {
  int width = 540, height = 960, frames = 300;
  bool msaa = true, shadows = true;
  int shadowMap = 0;
  bool soft = true;
  std::string screenshot;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--window" && i + 1 < argc) {
      // A size that parses only in part, such as "540x", is refused along with zero and negative
      // sizes.
      if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
        std::fprintf(stderr, "--window wants WxH\n");
        return 2;
      }
    } else if (a == "--frames" && i + 1 < argc) {
      // At least one frame, because the count divides the totals below; text that is not a number
      // reads as 0 and so becomes 1.
      frames = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--screenshot" && i + 1 < argc) {
      screenshot = argv[++i];
    } else if (a == "--shadow-map" && i + 1 < argc) {
      shadowMap = std::atoi(argv[++i]);
    } else if (a == "--hard-shadows") {
      soft = false;
    } else if (a == "--no-msaa") {
      msaa = false;
    } else if (a == "--no-shadows") {
      shadows = false;
    } else {
      std::fprintf(stderr,
                   "usage: %s [--window WxH] [--frames N] [--screenshot out.png] [--shadow-map N] [--hard-shadows] "
                   "[--no-msaa] [--no-shadows]\n",
                   argv[0]);
      return 2;
    }
  }
  // The last argument, 0, keeps a driver already set in the environment, so the benchmark can also
  // be run on a real display. It has to come before the window is opened.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);

  hx::Engine engine;
  hx::Renderer renderer;
  renderer.options().msaaSamples = msaa ? 4 : 0;
  renderer.options().shadows = shadows;
  renderer.options().softShadows = soft;
  // Zero, the default here, leaves the renderer's own shadow map size in place.
  if (shadowMap > 0) renderer.options().shadowMapSize = shadowMap;
  engine.AddSystem(&renderer);
  hx::WindowOptions wo;
  wo.width = width;
  wo.height = height;
  auto window = hx::Window::Open(wo, nullptr);
  if (!window) return 1;
  int objects = 0;
  // The loader writes to a local by reference, so that variable has to outlive the loader's use;
  // the count is printed at the end.
  engine.SetSceneLoader([&objects](hx::Scene& s, const std::string&) {
    objects = hx::BuildCity(s);
    return true;
  });
  engine.LoadSceneNow("bench-city");

  for (int i = 0; i < 10; ++i) {  // warm-up: uploads, shader compiles, first allocations
    engine.Frame(1.0f / 60);
    renderer.Finish();
    window->Present();
  }
  // Both counters start after the warm-up, so one-time costs stay out of the averages.
  auto t0 = std::chrono::steady_clock::now();
  const uint64_t a0 = hx::AllocCounter::Count();
  for (int i = 0; i < frames; ++i) {
    // The engine is told that 1/60 s has passed however long the frame really took, so a slow
    // machine does not take larger animation steps.
    engine.Frame(1.0f / 60);
    renderer.Finish();
    window->Present();
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  // Taken before the screenshot and the printing, whose allocations would otherwise count as the
  // frames' own.
  const double allocs = double(hx::AllocCounter::Count() - a0) / frames;
  if (!screenshot.empty()) renderer.SaveScreenshot(screenshot);
  const auto& s = renderer.stats();
  // Rate and time are two views of one measurement: 300 frames in 1.5 s print as 200.0 fps and
  // 5.000 ms.
  std::printf(
      "RESULT width=%d height=%d objects=%d fps=%.1f ms_per_frame=%.3f draw_calls=%d triangles=%lld "
      "allocs_per_frame=%.2f\n",
      window->drawableWidth(), window->drawableHeight(), objects, frames / seconds, seconds * 1000 / frames,
      s.drawCalls, static_cast<long long>(s.triangles), allocs);
  engine.RemoveSystem(&renderer);
  // Called by hand while the window is still open: the window is declared after the renderer, so
  // on return it is destroyed first.
  renderer.ReleaseGpu();
  return 0;
}
