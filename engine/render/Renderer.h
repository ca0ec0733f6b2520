// Renderer: the system that draws each frame. Per frame: a shadow map from the sun over
// what the main camera sees, every camera with a render target into its target, then the
// screen cameras into the screen frame (opaque batches, the sky behind them, the
// transparent ones), resolved into the window, and the 2D queue over it. How costly the
// frame is (multisampling, shadow kind, the scene's resolution) is a quality level
// (QualityLadder) or set option by option.
// Everything with one mesh and one texture is one instanced draw call.
//
// Without a GL context (headless) it only drops the 2D queue: nothing costly happens.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/System.h"
#include "engine/render/QualityLadder.h"
#include "engine/render/RenderSettings.h"

namespace hx {

class Renderer : public System {
 public:
  struct Stats {
    int drawCalls = 0;
    int64_t triangles = 0;
  };
  struct Options {
    int msaaSamples = 4;  // of the screen frame; 0 or 1 turns multisampling off
    bool shadows = true;
    int shadowMapSize = 1024;  // texels a side; enough for the few dozen metres a phone sees
    bool softShadows = true;   // four filtered shadow lookups per pixel instead of one
    // The 3D scene's resolution against the window's, (0, 1]; the 2D queue stays at full size.
    float resolutionScale = 1;
    // Mip-mapped scene textures blended between two mip levels; false: bilinear from the
    // nearest level, half the texel reads (a software rasteriser pays each).
    bool trilinear = true;
    // Particles drawn as one list of quads per system rather than instanced: for software
    // rasterisers, which run their whole vertex pipeline (and allocate) once per instance.
    bool particlesWithoutInstancing = false;
  };

  Renderer();
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The renderer alive now (the newest), or nullptr.
  static Renderer* Get();

  void OnDraw() override;
  // Drawn after every other system has queued its part of the frame (the HUD).
  int Order() const override { return 1000; }

  // Figures of the last drawn frame.
  const Stats& stats() const { return stats_; }
  Options& options() { return options_; }
  // Sets the options of a quality level.
  void ApplyQuality(const QualitySettings& q);
  // Starts compiling the programs the first frame draws with at the current settings, so the
  // driver works on them while the scene loads (a browser compiles in another process); the
  // first frame takes them, and drops any it did not need.
  void PrepareShaders();
  // Lit programs compiled so far in this context (start-up work; tests).
  int litProgramsBuilt() const;
  // Every 3D scene program compiled so far in this context (the lit ones, sky, shadow casters).
  int scenePrograms() const;
  // Used when the scene has no RenderSettings.
  Environment& defaultEnvironment() { return defaultEnvironment_; }
  const Environment& environment() const;

  // The last drawn frame, top row first, RGBA8; false when nothing was drawn yet. Read it
  // before the window presents the frame: after the swap the back buffer is undefined.
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);
  // The last drawn frame as a PNG file.
  bool SaveScreenshot(const std::string& path);
  // Waits until the GPU has finished the frame (benchmarks).
  void Finish();
  // Frees every GL object; call while the context is still current.
  void ReleaseGpu();

 private:
  struct Gpu;
  ShadowKind shadowKind() const;  // of the current options
  void DrawFrame(ShadowKind shadowKind);
  Stats stats_;
  Options options_;
  Environment defaultEnvironment_;
  std::unique_ptr<Gpu> gpu_;
  Renderer* previous_ = nullptr;
};

// Registers the renderer's component types for scene data.
void RegisterRenderTypes();

}  // namespace hx
