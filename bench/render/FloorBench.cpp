// Memory floor benchmark: how much of the windowed game's resident memory the graphics
// driver takes before the game adds anything. Resident memory is read in stages: before the
// window, once the window and its GL context are open, after frames that only present
// (nothing drawn), and after frames in which the renderer draws the least a frame of the game can
// (one box, the sky, one 2D quad and the copy to the window, at a quality level, every
// program of that level built). Under llvmpipe the first drawn frame is the big step: its
// shader code generator pulls in most of libLLVM. The game's own peak minus the last figure
// is what its scene and content cost. Run it as the game is measured:
//
//   LP_NUM_THREADS=2 taskset -c 2,3 xvfb-run -a -s "-screen 0 1080x1920x24"
//     build/bench/hexpress-bench-floor [--window WxH] [--quality low|medium|high]
//
// Ends with one line:
//   RESULT quality=Q start_mb=A window_mb=B presented_mb=C drawn_mb=D peak_mb=E scene_programs=N draw_calls=K
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/app/Window.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualityLadder.h"
#include "engine/render/Renderer.h"

namespace {

// A line of /proc/self/status in MB (VmRSS: now, VmHWM: the peak so far); 0 elsewhere.
double StatusMb(const char* key) {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  double mb = 0;
  const size_t n = std::strlen(key);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, key, n) == 0 && line[n] == ':') mb = std::atof(line + n + 1) / 1024.0;
  std::fclose(f);
  return mb;
}

}  // namespace

int main(int argc, char** argv) {
  int width = 540, height = 960;
  std::string quality = "low";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--window" && i + 1 < argc && std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2 && width > 0 &&
        height > 0) {
      ++i;
    } else if (a == "--quality" && i + 1 < argc) {
      quality = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--window WxH] [--quality low|medium|high]\n", argv[0]);
      return 2;
    }
  }
  hx::QualityLevel level = hx::QualityLevel::Low;
  if (quality == "medium") level = hx::QualityLevel::Medium;
  else if (quality == "high") level = hx::QualityLevel::High;
  else quality = "low";

  const double startMb = StatusMb("VmRSS");
  hx::WindowOptions wo;
  wo.width = width;
  wo.height = height;
  auto window = hx::Window::Open(wo, nullptr);
  if (!window) return 1;
  const double windowMb = StatusMb("VmRSS");

  hx::Engine engine;
  for (int i = 0; i < 60; ++i) {  // no program, nothing drawn: the swap's own buffers
    window->PollEvents();
    window->Present();
  }
  const double presentedMb = StatusMb("VmRSS");

  hx::Renderer renderer;
  renderer.ApplyQuality(hx::QualityLadder::Settings(level));
  engine.AddSystem(&renderer);
  engine.SetSceneLoader([](hx::Scene& s, const std::string&) {
    hx::GameObject* box = s.CreateObject("Box");
    box->AddComponent<hx::MeshRenderer>();
    hx::GameObject* cam = s.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetLocalPosition({0, 4, -6});
    cam->transform().LookAt(hx::Vec3(0));
    cam->AddComponent<hx::Camera>();
    return true;
  });
  engine.LoadSceneNow("floor");
  renderer.PrepareShaders();
  for (int i = 0; i < 120; ++i) {
    window->PollEvents();
    hx::Draw2D::Quad(nullptr, {10, 10}, {60, 40}, {0, 0}, {1, 1}, {1, 0.8f, 0.2f, 1});
    engine.Frame(1.0f / 60);
    window->Present();
  }
  const double drawnMb = StatusMb("VmRSS");
  std::printf(
      "RESULT quality=%s start_mb=%.1f window_mb=%.1f presented_mb=%.1f drawn_mb=%.1f peak_mb=%.1f scene_programs=%d "
      "draw_calls=%d\n",
      quality.c_str(), startMb, windowMb, presentedMb, drawnMb, StatusMb("VmHWM"), renderer.scenePrograms(),
      renderer.stats().drawCalls);
  std::fflush(stdout);
  engine.RemoveSystem(&renderer);
  renderer.ReleaseGpu();
  return 0;
}
