// The Penner formulas, written for a unit duration and a unit change. The ends are pinned
// so that a curve whose float arithmetic lands a hair off (InBack's (s + 1) - s) still
// starts and stops exactly where the tween says.
#include "engine/tween/Ease.h"

#include <cmath>

namespace hx {
namespace {

constexpr float kPi = 3.14159265358979323846f;

float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

}  // namespace

const char* EaseName(Ease e) {
  switch (e) {
    case Ease::Linear:
      return "Linear";
    case Ease::InSine:
      return "InSine";
    case Ease::OutSine:
      return "OutSine";
    case Ease::InOutSine:
      return "InOutSine";
    case Ease::InQuad:
      return "InQuad";
    case Ease::OutQuad:
      return "OutQuad";
    case Ease::InOutQuad:
      return "InOutQuad";
    case Ease::InCubic:
      return "InCubic";
    case Ease::OutCubic:
      return "OutCubic";
    case Ease::InBack:
      return "InBack";
    case Ease::OutBack:
      return "OutBack";
    case Ease::InOutBack:
      return "InOutBack";
    case Ease::OutElastic:
      return "OutElastic";
    case Ease::OutBounce:
      return "OutBounce";
  }
  return "?";
}

namespace easing {

float Ease(hx::Ease e, float t, float overshoot) {
  if (!(t > 0)) return 0;  // also catches NaN
  if (t >= 1) return 1;
  const float s = overshoot;
  switch (e) {
    case hx::Ease::Linear:
      return t;
    case hx::Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case hx::Ease::OutSine:
      return std::sin(t * kPi / 2);
    case hx::Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case hx::Ease::InQuad:
      return t * t;
    case hx::Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case hx::Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case hx::Ease::InCubic:
      return t * t * t;
    case hx::Ease::OutCubic: {
      const float u = 1 - t;
      return 1 - u * u * u;
    }
    case hx::Ease::InBack:
      return (s + 1) * t * t * t - s * t * t;
    case hx::Ease::OutBack: {
      const float u = t - 1;
      return 1 + (s + 1) * u * u * u + s * u * u;
    }
    case hx::Ease::InOutBack: {
      // Penner scales the overshoot by 1.525 so each half swings as far as InBack does.
      const float c = s * 1.525f;
      const float u = 2 * t;
      if (u < 1) return u * u * ((c + 1) * u - c) / 2;
      const float v = u - 2;
      return (v * v * ((c + 1) * v + c) + 2) / 2;
    }
    case hx::Ease::OutElastic:
      // Period 0.3 of the duration, amplitude 1: Penner's defaults.
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
    case hx::Ease::OutBounce:
      return OutBounce(t);
  }
  return t;
}

}  // namespace easing
}  // namespace hx
