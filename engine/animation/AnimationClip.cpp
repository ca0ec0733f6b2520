// Sampling keyframes of a clip.
#include "engine/animation/AnimationClip.h"

#include <cmath>

namespace hx {

namespace {

// The key pair around t and the fraction between them; a == b outside the keys.
struct Span {
  size_t a = 0, b = 0;
  float u = 0;
};

// Scans forward to the first key at or after t. `keys` must not be empty, because front() and
// back() are read at once; both samplers check that first. With keys at 0, 1 and 3 seconds, t = 2
// gives a = 1, b = 2, u = 0.5.
Span Find(const std::vector<AnimationKey>& keys, float t) {
  const size_t n = keys.size();
  if (t <= keys.front().t) return {};
  if (t >= keys.back().t) return {n - 1, n - 1, 0};
  size_t b = 1;
  while (b < n - 1 && keys[b].t < t) ++b;
  const float span = keys[b].t - keys[b - 1].t;
  return {b - 1, b, span > 0 ? (t - keys[b - 1].t) / span : 1.0f};
}

}  // namespace

float AnimationClip::LocalTime(float seconds) const {
  if (length <= 0) return 0;
  if (!loop) return math::Clamp(seconds, 0, length);
  // fmod keeps the sign of its input, so a clip played backwards needs the shift below: -0.5 in a
  // 2 second clip becomes 1.5.
  const float t = std::fmod(seconds, length);
  return t < 0 ? t + length : t;
}

Vec3 AnimationClip::SampleKeys(const std::vector<AnimationKey>& keys, float t, Vec3 fallback) {
  if (keys.empty()) return fallback;
  const Span s = Find(keys, t);
  return s.a == s.b ? keys[s.a].v : keys[s.a].v + (keys[s.b].v - keys[s.a].v) * s.u;
}

Quat AnimationClip::SampleRotation(const std::vector<AnimationKey>& keys, float t, Quat fallback) {
  if (keys.empty()) return fallback;
  const Span s = Find(keys, t);
  // Euler keys become quaternions before blending, so the angles themselves are never
  // interpolated.
  const Quat a = math::FromEuler(keys[s.a].v);
  return s.a == s.b ? a : math::Slerp(a, math::FromEuler(keys[s.b].v), s.u);
}

}  // namespace hx
