// Wiring of the engine services for one run: the input system, clicks on colliders and the
// renderer join the engine's frame; a windowed run opens the window and feeds its events to input. Headless,
// no SDL or GL call is ever made: the renderer sees no context and only drops the 2D queue,
// and Screen keeps a phone's 1080x1920 so layout maths match a device.
#include "engine/app/AppServices.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <thread>

#include "engine/app/App.h"
#include "engine/app/Window.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/ColliderClicks.h"
#include "engine/input/Input.h"
#include "engine/input/InputMux.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInput.h"
#include "engine/render/QualityLadder.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"

namespace hx {

struct AppServices::Impl {
  Engine* engine;
  const AppOptions* options;
  InputSystem input;
  InputMux inputs;
  SdlInput sdlInput;
  ColliderClicks clicks;
  Renderer renderer;
  std::unique_ptr<Window> window;
  std::unique_ptr<QualityLadder> quality;  // windowed runs
  std::chrono::steady_clock::time_point lastFrame{};
  bool screenshotPending = false;  // F12 was pressed
};

AppServices::AppServices(Engine& engine, const AppOptions& options) : impl_(std::make_unique<Impl>()) {
  impl_->engine = &engine;
  impl_->options = &options;
  RegisterRenderTypes();
  RegisterInputTypes();
  impl_->input.SetSource(&impl_->inputs);
  engine.AddSystem(&impl_->input);
  engine.AddSystem(&impl_->clicks);
  engine.AddSystem(&impl_->renderer);
  if (options.headless) {
    // The default window size stands for "not given": a headless run is a 1080x1920 phone.
    const bool sizeGiven = options.width != 540 || options.height != 960;
    Screen::SetSize(sizeGiven ? options.width : 1080, sizeGiven ? options.height : 1920);
  }
}

AppServices::~AppServices() {
  Impl& m = *impl_;
  m.engine->RemoveSystem(&m.renderer);
  m.engine->RemoveSystem(&m.clicks);
  m.engine->RemoveSystem(&m.input);
  if (m.window) m.renderer.ReleaseGpu();
  m.window.reset();
  Texture::DropPixelsAfterUpload(false);
}

bool AppServices::OpenWindow() {
  Impl& m = *impl_;
  if (m.options->headless) return true;
  WindowOptions w;
  w.width = m.options->width;
  w.height = m.options->height;
  w.fullscreen = m.options->fullscreen;
  m.window = Window::Open(w, &m.sdlInput);
  if (!m.window) return false;
  // One window, one context for the whole run: textures need no CPU copy once uploaded.
  Texture::DropPixelsAfterUpload(true);
  m.inputs.Add(&m.sdlInput);
  const std::optional<QualityLevel> fixed = QualityLadder::Parse(m.options->quality);
  const bool software = QualityLadder::IsSoftwareRenderer(m.window->renderer());
  m.quality = std::make_unique<QualityLadder>(fixed.value_or(QualityLadder::StartFor(software)), !fixed);
  m.renderer.options().particlesWithoutInstancing = software;
  m.renderer.ApplyQuality(QualityLadder::Settings(m.quality->level()));
  // Compiled while the scene loads.
  m.renderer.PrepareShaders();
  Log(std::string("Renderer: quality ") + QualityLadder::Name(m.quality->level()) +
      (fixed      ? ""
       : software ? " (auto, software renderer)"
                  : " (auto)"));
  return true;
}

void AppServices::FrameMeasured(float workMs) {
  Impl& m = *impl_;
  if (!m.quality) return;
#ifdef __EMSCRIPTEN__
  // A browser draws after the callback returns, in another process: only the time between
  // animation callbacks shows what a frame really costs.
  const auto now = std::chrono::steady_clock::now();
  const bool first = m.lastFrame == std::chrono::steady_clock::time_point{};
  workMs = first ? 0 : std::chrono::duration<float, std::milli>(now - m.lastFrame).count();
  m.lastFrame = now;
  if (first) return;
#endif
  if (m.quality->Feed(workMs)) {
    m.renderer.ApplyQuality(QualityLadder::Settings(m.quality->level()));
    Log(std::string("Renderer: quality ") + QualityLadder::Name(m.quality->level()) + " (adjusted to the frame time)");
  }
}

std::string AppServices::qualityName() const {
  return impl_->quality ? QualityLadder::Name(impl_->quality->level()) : "";
}

int AppServices::qualityChanges() const { return impl_->quality ? impl_->quality->changes() : 0; }

bool AppServices::PollEvents() {
  Impl& m = *impl_;
  if (!m.window) return true;
  const bool keepGoing = m.window->PollEvents();
  // Saved when this frame is presented: until it is drawn, the back buffer holds nothing.
  if (m.window->TakeScreenshotRequest()) m.screenshotPending = true;
  return keepGoing;
}

void AppServices::Present() {
  Impl& m = *impl_;
  if (!m.window) return;
  if (m.screenshotPending) {
    m.screenshotPending = false;
    char name[64];
    std::time_t now = std::time(nullptr);
    std::strftime(name, sizeof name, "screenshot-%Y%m%d-%H%M%S.png", std::localtime(&now));
    if (SaveScreenshot(name)) Log(std::string("App: saved ") + name);
  }
  m.window->Present();
}

void AppServices::PaceFrame(std::chrono::steady_clock::time_point frameStart) {
  int fps = Time::TargetFrameRate();
  if (fps <= 0) return;
  // With vsync at the target rate the swap already waits; sleeping too would miss frames.
  if (impl_->window && impl_->window->vsync()) {
    const int hz = impl_->window->refreshRate();
    if (hz > 0 && std::abs(hz - fps) <= 1) return;
  }
  auto budget = std::chrono::duration<double>(1.0 / fps);
  auto due = frameStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(budget);
  if (std::chrono::steady_clock::now() < due) std::this_thread::sleep_until(due);
}

bool AppServices::SaveScreenshot(const std::string& path) {
  if (!impl_->window) {
    LogError("App: no window to take a screenshot of: " + path);
    return false;
  }
  return impl_->renderer.SaveScreenshot(path);
}

bool AppServices::DumpScene(const std::string& path) {
  LogError("App: scene dumps need the content loader: " + path);
  return false;
}

InputMux& AppServices::inputs() { return impl_->inputs; }

std::string AppServices::StatsSuffix() const {
  if (!impl_->window) return {};
  const Renderer::Stats& s = impl_->renderer.stats();
  return " draw_calls=" + std::to_string(s.drawCalls) + " triangles=" + std::to_string(s.triangles);
}

}  // namespace hx
