// Small building blocks of the sound recipes: smooth envelope segments, a noise source, a
// state-variable filter that stays stable for any cut-off below half the rate, and the
// finishing pass every sound goes through. Times are seconds and frequencies hertz, so a
// recipe sounds the same at any sample rate.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace hx::synth {

inline constexpr double kPi = 3.14159265358979323846;

inline size_t Frames(double seconds, int rate) { return static_cast<size_t>(std::lround(seconds * rate)); }

// 0 to 1 over `attack` seconds along a quarter sine squared: no corner at either end.
inline double Rise(double t, double attack) {
  if (t <= 0) return 0;
  if (t >= attack) return 1;
  const double s = std::sin(0.5 * kPi * t / attack);
  return s * s;
}

// 1 until `end - release`, then down to 0 at `end` along a raised cosine.
inline double Fall(double t, double end, double release) {
  if (t >= end) return 0;
  if (t <= end - release) return 1;
  const double c = std::cos(0.5 * kPi * (t - (end - release)) / release);
  return c * c;
}

// A struck partial: rises in `attack`, then decays with time constant `tau`; 0 before it
// is struck (dt < 0).
inline double Strike(double dt, double hz, double attack, double tau) {
  if (dt <= 0) return 0;
  return Rise(dt, attack) * std::exp(-dt / tau) * std::sin(2 * kPi * hz * dt);
}

// White noise in [-1, 1] from a xorshift generator: the same seed, the same noise.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483647.5 - 1.0;
  }

 private:
  uint32_t state_;
};

// Trapezoidal state-variable filter (low, band and high outputs of one step). Its cut-off
// may change every sample, which a sweep needs.
class Svf {
 public:
  struct Out {
    double low, band, high;
  };
  Out Step(double x, double cutoffHz, double q, int rate) {
    const double g = std::tan(kPi * std::min(cutoffHz, 0.45 * rate) / rate);
    const double k = 1.0 / q;
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = x - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    return {v2, v1, x - k * v1 - v2};
  }

 private:
  double ic1_ = 0, ic2_ = 0;
};

// The last pass of every recipe: a DC blocker (a short sound with an uneven waveform would
// otherwise sit off zero and thump), a raised-cosine release into the final sample, and
// scaling to `peak`.
inline void Finish(std::vector<double>& s, int rate, double release, double peak) {
  const double r = std::exp(-2 * kPi * 20.0 / rate);
  double x1 = 0, y1 = 0;
  for (double& v : s) {
    const double y = v - x1 + r * y1;
    x1 = v;
    y1 = y;
    v = y;
  }
  const double end = static_cast<double>(s.size() - 1) / rate;
  double top = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    s[i] *= Fall(static_cast<double>(i) / rate, end, release);
    top = std::max(top, std::abs(s[i]));
  }
  if (top > 0)
    for (double& v : s) v *= peak / top;
}

}  // namespace hx::synth
