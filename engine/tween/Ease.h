// Easing curves: how a tween's progress (0 at its start, 1 at its end) is shaped over time.
// The formulas are Robert Penner's classic ones, so a curve looks the way designers who
// tuned animations elsewhere expect. Every curve is exactly 0 at t = 0 and exactly 1 at
// t = 1; in between the Back, Elastic curves may leave [0, 1] (that is their point).
#pragma once

#include <cstdint>

namespace hx {

enum class Ease : uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InBack,
  OutBack,
  InOutBack,
  OutElastic,
  OutBounce,
};

// How far the Back curves swing past their ends; 1.70158 gives the classic 10 % overshoot.
inline constexpr float kDefaultOvershoot = 1.70158f;

// Name of a curve as written in code ("OutBack"), for logs and test output.
const char* EaseName(Ease e);

namespace easing {

// The curve `e` at progress t; t is clamped to [0, 1]. `overshoot` only shapes the Back
// curves. Kept in its own namespace because it shares its name with the enum.
float Ease(hx::Ease e, float t, float overshoot = kDefaultOvershoot);

}  // namespace easing
}  // namespace hx
