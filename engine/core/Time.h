// Frame and physics-step times. The engine writes them; game code reads them. Inside a
// fixed step DeltaTime() is the fixed step, as a component engine's scripts expect.
#pragma once

#include <cstdint>

namespace hx {

class Time {
 public:
  static float DeltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  static float UnscaledDeltaTime() { return unscaledDeltaTime_; }
  static float FixedDeltaTime() { return fixedDeltaTime_; }
  static void SetFixedDeltaTime(float dt) { fixedDeltaTime_ = dt > 0 ? dt : fixedDeltaTime_; }
  // Scaled seconds since the engine started.
  static double Since() { return time_; }
  static float TimeSinceStart() { return static_cast<float>(time_); }
  static uint64_t FrameCount() { return frameCount_; }
  static float TimeScale() { return timeScale_; }
  static void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  // Frames per second the app paces to; 0 or less means as fast as possible.
  static int TargetFrameRate() { return targetFrameRate_; }
  static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  static bool InFixedStep() { return inFixedStep_; }

 private:
  friend class Engine;
  static void Reset();
  static inline float deltaTime_ = 0;
  static inline float unscaledDeltaTime_ = 0;
  static inline float fixedDeltaTime_ = 0.02f;
  static inline double time_ = 0;
  static inline uint64_t frameCount_ = 0;
  static inline float timeScale_ = 1;
  static inline int targetFrameRate_ = 60;
  static inline bool inFixedStep_ = false;
};

}  // namespace hx
