// The engine services an app run owns beside the engine itself: the systems of the frame
// (physics, tweens, input, drawing), the window when there is one, and the content loader.
// Kept apart from App so the set of services can grow without touching the loop.
#pragma once

#include <chrono>
#include <memory>
#include <string>

namespace hx {

class Engine;
class InputMux;
struct AppOptions;

class AppServices {
 public:
  AppServices(Engine& engine, const AppOptions& options);
  ~AppServices();
  AppServices(const AppServices&) = delete;
  AppServices& operator=(const AppServices&) = delete;

  // Opens the window unless headless; false when it could not be opened.
  bool OpenWindow();
  // Platform events; false when the player asked to quit.
  bool PollEvents();
  void Present();
  // One frame's cost (engine work and presenting, without pacing): the quality ladder's
  // input in auto mode.
  void FrameMeasured(float workMs);
  // The render quality level in use ("low", "medium", "high"); empty headless.
  std::string qualityName() const;
  // How often auto mode moved the level so far.
  int qualityChanges() const;
  // Sleeps what is left of the frame for the target frame rate.
  void PaceFrame(std::chrono::steady_clock::time_point frameStart);
  bool SaveScreenshot(const std::string& path);
  bool DumpScene(const std::string& path);
  // Every source of the run's input: the window's devices, scripts, the bot.
  InputMux& inputs();
  // " key=value..." figures of the services for the RESULT line.
  std::string StatsSuffix() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace hx
