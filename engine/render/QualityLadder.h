// QualityLadder: how much the renderer spends per pixel. Three rungs trade anti-aliasing,
// the kind of shadow, texture filtering and the resolution the 3D scene is drawn at (the
// HUD always stays at the window's full resolution). The start rung follows the renderer: a software rasteriser
// (llvmpipe, SwiftShader) pays for every sample and shadow lookup on the CPU, so it starts
// low. In auto mode the measured frame time then moves the rung: down when frames keep
// missing the budget, up when they keep finishing in well under half of it. The two
// thresholds are far apart, so a rung that was too slow is not tried again at once.
// Pure logic, no GL: the app feeds it frame times and applies what it says.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace hx {

enum class QualityLevel { Low = 0, Medium = 1, High = 2 };
enum class ShadowKind { None = 0, Hard = 1, Soft = 2 };

struct QualitySettings {
  int msaaSamples = 0;
  ShadowKind shadows = ShadowKind::Hard;
  float resolutionScale = 1;  // of the 3D scene; the HUD is drawn at full size
  int shadowMapSize = 1024;
  // Mip-mapped scene textures blended between two levels (false: from the nearest level).
  bool trilinear = true;
};

class QualityLadder {
 public:
  static QualitySettings Settings(QualityLevel level);
  static const char* Name(QualityLevel level);
  // "low", "medium", "high"; "auto" and anything else give nothing.
  static std::optional<QualityLevel> Parse(std::string_view name);
  // Whether a GL_RENDERER string names a rasteriser that runs on the CPU.
  static bool IsSoftwareRenderer(std::string_view glRenderer);
  static QualityLevel StartFor(bool softwareRenderer);

  // Frames after a change that are not judged (new programs compile, buffers are made).
  static constexpr int kSettleFrames = 20;
  // Frames judged together; their median decides, so a single hitch moves nothing.
  static constexpr int kWindow = 30;
  // A step up needs this many fast windows in a row.
  static constexpr int kFastWindowsToRise = 4;
  static constexpr float kSlowFactor = 1.2f;   // median above budget * this: step down
  static constexpr float kFastFactor = 0.55f;  // median below budget * this: counts as fast

  // adjust false: the level stays where it starts (an explicit --quality).
  QualityLadder(QualityLevel start, bool adjust, float budgetMs = 1000.0f / 60.0f);

  // One frame's measured cost in milliseconds; true when the level changed.
  bool Feed(float frameMs);
  QualityLevel level() const { return level_; }
  bool adjusting() const { return adjust_; }
  int changes() const { return changes_; }

 private:
  void Change(int step);
  QualityLevel level_;
  bool adjust_;
  float budgetMs_;
  int settle_ = kSettleFrames;
  int filled_ = 0;
  int fastWindows_ = 0;
  int changes_ = 0;
  std::array<float, kWindow> window_{};
};

}  // namespace hx
