// Wiring of the engine services for one run.
#include "engine/app/AppServices.h"

#include <thread>

#include "engine/app/App.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace hx {

struct AppServices::Impl {
  Engine* engine;
  const AppOptions* options;
};

AppServices::AppServices(Engine& engine, const AppOptions& options) : impl_(std::make_unique<Impl>()) {
  impl_->engine = &engine;
  impl_->options = &options;
}

AppServices::~AppServices() = default;

bool AppServices::OpenWindow() {
  if (impl_->options->headless) return true;
  LogError("App: this build has no window yet; run with --headless");
  return false;
}

bool AppServices::PollEvents() { return true; }
void AppServices::Present() {}

void AppServices::PaceFrame(std::chrono::steady_clock::time_point frameStart) {
  int fps = Time::TargetFrameRate();
  if (fps <= 0) return;
  auto budget = std::chrono::duration<double>(1.0 / fps);
  auto spent = std::chrono::steady_clock::now() - frameStart;
  if (spent < budget) std::this_thread::sleep_for(budget - spent);
}

bool AppServices::SaveScreenshot(const std::string& path) {
  LogError("App: no window to take a screenshot of: " + path);
  return false;
}

bool AppServices::DumpScene(const std::string& path) {
  LogError("App: scene dumps need the content loader: " + path);
  return false;
}

std::string AppServices::StatsSuffix() const { return {}; }

}  // namespace hx
