// The one shared random source. Seedable so a test, a benchmark or a bot run is repeatable.
#pragma once

#include <cstdint>

#include "engine/math/Math.h"

namespace hx {

class Random {
 public:
  static void Seed(uint64_t seed);
  // Uniform float in the closed range [min, max].
  static float Range(float min, float max);
  // Uniform integer in the half-open range [min, max); min when max <= min.
  static int Range(int min, int max);
  // Uniform float in [0, 1].
  static float Value();
  // Uniform point inside the unit sphere / on the unit circle.
  static Vec3 InsideUnitSphere();
  static Vec2 InsideUnitCircle();
  // Raw 32 random bits.
  static uint32_t Next();
};

}  // namespace hx
