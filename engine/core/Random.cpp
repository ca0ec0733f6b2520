// A 64-bit PCG-style generator: tiny state, fast, and the same sequence on every platform
// (std:: distributions are not specified bit-for-bit across library versions).
#include "engine/core/Random.h"

namespace hx {
namespace {
uint64_t g_state = 0x853c49e6748fea9bULL;
constexpr uint64_t kIncrement = 0xda3e39cb94b95bdbULL;
}  // namespace

void Random::Seed(uint64_t seed) {
  g_state = 0;
  Next();
  g_state += seed;
  Next();
}

uint32_t Random::Next() {
  uint64_t old = g_state;
  g_state = old * 6364136223846793005ULL + kIncrement;
  uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  uint32_t rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float Random::Value() { return static_cast<float>(Next() / 4294967295.0); }

float Random::Range(float min, float max) {
  double u = Next() / 4294967295.0;  // both ends reachable
  float v = static_cast<float>(min + (static_cast<double>(max) - min) * u);
  return v > max ? max : (v < min ? min : v);
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Multiply-shift keeps the bias below 2^-32 for any span a game uses.
  uint64_t r = (static_cast<uint64_t>(Next()) * span) >> 32;
  return static_cast<int>(min + static_cast<int64_t>(r));
}

Vec3 Random::InsideUnitSphere() {
  for (;;) {
    Vec3 p{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
    if (glm::dot(p, p) <= 1.f) return p;
  }
}

Vec2 Random::InsideUnitCircle() {
  for (;;) {
    Vec2 p{Range(-1.f, 1.f), Range(-1.f, 1.f)};
    if (glm::dot(p, p) <= 1.f) return p;
  }
}

}  // namespace hx
