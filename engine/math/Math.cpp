// Vector, rotation and colour maths behind Math.h. GLM does the heavy lifting; the code here
// pins down the conventions the content is authored in (left-handed axes, Euler angles in
// degrees applied z, x, y, read back in [0, 360)) and the edge cases gameplay relies on:
// no overshoot when moving towards a target, clamped interpolation factors, and rotations
// that stay valid when given degenerate input such as a zero look direction.
#include "engine/math/Math.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace hx::math {
namespace {

constexpr double kHalfPi = 1.57079632679489661923;
constexpr double kToDeg = 90.0 / kHalfPi;

// Wraps degrees into [0, 360). Done in double so that a value a hair below zero does not round
// up to exactly 360 after the cast, which would break the half-open range callers rely on.
float WrapDegrees(double degrees) {
  double wrapped = std::fmod(degrees, 360.0);
  if (wrapped < 0.0) wrapped += 360.0;
  const float result = static_cast<float>(wrapped);
  return result >= 360.0f ? 0.0f : result;
}

}  // namespace

Quat Identity() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

// The product yaw * pitch * roll (about y, then x, then z) written out from the three
// half-angle sines and cosines: animations set thousands of these a frame, and this is a
// third of the work of building three quaternions and multiplying them.
// Most poses turn about one or two axes; a zero angle's sine and cosine are exact (the sine
// keeps the zero's sign), so skipping them changes no bit of the result.
HalfTurn HalfTurnOf(float degrees) {
  const float half = degrees * kDeg2Rad * 0.5f;
  if (half == 0) return {half, 1};
  return {std::sin(half), std::cos(half)};
}

Quat FromHalfTurns(HalfTurn x, HalfTurn y, HalfTurn z) {
  return Quat(x.c * y.c * z.c + x.s * y.s * z.s,   // w
              x.s * y.c * z.c + x.c * y.s * z.s,   // x
              x.c * y.s * z.c - x.s * y.c * z.s,   // y
              x.c * y.c * z.s - x.s * y.s * z.c);  // z
}

Quat FromEuler(Vec3 degrees) {
  return FromHalfTurns(HalfTurnOf(degrees.x), HalfTurnOf(degrees.y), HalfTurnOf(degrees.z));
}

// With half angles a = y/2, b = x/2, c = z/2 the product qy*qx*qz expands to
//   w + x = cos(a-c) (cos b + sin b)     y - z = sin(a-c) (cos b + sin b)
//   w - x = cos(a+c) (cos b - sin b)     y + z = sin(a+c) (cos b - sin b)
// so each pair gives one angle sum through atan2, and the two pair lengths give the pitch.
// Unlike reading angles off the matrix with asin, this stays well conditioned right up to the
// poles: a sum whose pair is tiny has almost no effect on the rotation, so any error in it is
// harmless. Negating q shifts both sums by pi, which changes y by 360 and leaves z alone.
Vec3 ToEuler(Quat q) {
  double w = q.w, x = q.x, y = q.y, z = q.z;
  const double norm = std::sqrt(w * w + x * x + y * y + z * z);
  if (norm < 1e-12) return Vec3(0.0f);
  w /= norm;
  x /= norm;
  y /= norm;
  z /= norm;

  const double r1 = std::hypot(w + x, y - z);               // sqrt(2) cos(b - 45 deg)
  const double r2 = std::hypot(w - x, y + z);               // sqrt(2) cos(b + 45 deg)
  const double pitch = kHalfPi - 2.0 * std::atan2(r2, r1);  // in [-90, 90] degrees

  // At a pole only y - z (or y + z) is observable. Below this size the other sum is float
  // noise from the input, so it is dropped and the whole turn goes into yaw with roll 0; the
  // rotation changes by at most about this much.
  constexpr double kPole = 1e-6;
  double diff = std::atan2(y - z, w + x);  // (yaw - roll) / 2
  double sum = std::atan2(y + z, w - x);   // (yaw + roll) / 2
  if (r2 < kPole) sum = diff;
  else if (r1 < kPole) diff = sum;

  return Vec3(WrapDegrees(pitch * kToDeg), WrapDegrees((sum + diff) * kToDeg), WrapDegrees((sum - diff) * kToDeg));
}

Quat AngleAxis(float degrees, Vec3 axis) {
  const Vec3 unit = SafeNormalize(axis);
  if (unit == Vec3(0.0f)) return Identity();
  return glm::angleAxis(degrees * kDeg2Rad, unit);
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  const Vec3 f = SafeNormalize(forward);
  if (f == Vec3(0.0f)) return Identity();

  Vec3 right = glm::cross(up, f);
  const float rightLength = glm::length(right);
  if (rightLength < kEpsilon * std::max(1.0f, glm::length(up))) {
    // No usable up: take the shortest turn from the default forward, which keeps the result
    // continuous with nearby look directions instead of spinning about the view axis.
    const float d = glm::dot(kForward, f);
    if (d < -1.0f + kEpsilon) return AngleAxis(180.0f, kUp);
    const Vec3 axis = glm::cross(kForward, f);
    return glm::normalize(Quat(1.0f + d, axis.x, axis.y, axis.z));
  }
  right /= rightLength;
  const Vec3 trueUp = glm::cross(f, right);
  glm::mat3 basis;
  basis[0] = right;
  basis[1] = trueUp;
  basis[2] = f;
  return glm::normalize(glm::quat_cast(basis));
}

Quat Slerp(Quat a, Quat b, float t) {
  // glm::slerp already flips b onto a's hemisphere, so the shorter arc is taken.
  return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

float Angle(Quat a, Quat b) {
  // atan2 of the relative rotation's parts keeps precision for small angles, where acos of
  // a dot product close to 1 does not.
  const Quat rel = glm::inverse(a) * b;
  const float s = glm::length(Vec3(rel.x, rel.y, rel.z));
  return 2.0f * std::atan2(s, std::abs(rel.w)) * kRad2Deg;
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle <= 0.0f || maxDegrees >= angle) return to;
  return Slerp(from, to, maxDegrees / angle);
}

Vec3 Rotate(Quat q, Vec3 v) { return q * v; }

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
  const Vec3 delta = target - current;
  const float distance = glm::length(delta);
  if (distance <= maxDelta || distance == 0.0f) return target;
  return current + delta * (maxDelta / distance);
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return target > current ? current + maxDelta : current - maxDelta;
}

Vec3 ClampLength(Vec3 v, float maxLength) {
  if (maxLength <= 0.0f) return Vec3(0.0f);
  const float length = glm::length(v);
  return length > maxLength ? v * (maxLength / length) : v;
}

Vec2 ClampLength(Vec2 v, float maxLength) {
  if (maxLength <= 0.0f) return Vec2(0.0f);
  const float length = glm::length(v);
  return length > maxLength ? v * (maxLength / length) : v;
}

float SmoothStep(float a, float b, float u) {
  u = Clamp01(u);
  u = u * u * (3.0f - 2.0f * u);
  return b * u + a * (1.0f - u);
}

float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
Vec2 Lerp(Vec2 a, Vec2 b, float t) { return glm::mix(a, b, Clamp01(t)); }
Vec3 Lerp(Vec3 a, Vec3 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

Color Lerp(Color a, Color b, float t) {
  t = Clamp01(t);
  return Color{LerpUnclamped(a.r, b.r, t), LerpUnclamped(a.g, b.g, t), LerpUnclamped(a.b, b.b, t),
               LerpUnclamped(a.a, b.a, t)};
}

// glm::mix weights both ends, so t = 0 and t = 1 land exactly on a and b.
float LerpUnclamped(float a, float b, float t) { return glm::mix(a, b, t); }
Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return glm::mix(a, b, t); }

float InverseLerp(float a, float b, float value) {
  if (a == b) return 0.0f;
  return Clamp01((value - a) / (b - a));
}

float Repeat(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  const float r = t - std::floor(t / length) * length;
  // Rounding can land a tiny negative t on `length` itself (or a hair outside the range).
  if (r >= length) return 0.0f;
  return std::max(r, 0.0f);
}

float PingPong(float t, float length) {
  const float r = Repeat(t, length * 2.0f);
  return length - std::abs(r - length);
}

float Clamp(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float Angle(Vec3 a, Vec3 b) {
  if (glm::length(a) < kEpsilon || glm::length(b) < kEpsilon) return 0.0f;
  // atan2 keeps small angles precise where acos of a normalised dot product would not.
  return std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b)) * kRad2Deg;
}

float SignedAngle(Vec3 a, Vec3 b, Vec3 axis) {
  const float angle = Angle(a, b);
  return glm::dot(axis, glm::cross(a, b)) < 0.0f ? -angle : angle;
}

Vec3 SafeNormalize(Vec3 v) {
  const float length = glm::length(v);
  return length < kEpsilon ? Vec3(0.0f) : v / length;
}

Vec2 SafeNormalize(Vec2 v) {
  const float length = glm::length(v);
  return length < kEpsilon ? Vec2(0.0f) : v / length;
}

bool Approximately(float a, float b, float tolerance) { return std::abs(a - b) <= tolerance; }

Color HsvToRgb(float h, float s, float v) {
  s = Clamp01(s);
  v = Clamp01(v);
  const float sector = Repeat(h, 1.0f) * 6.0f;
  const int i = std::min(static_cast<int>(sector), 5);
  const float f = sector - static_cast<float>(i);
  const float p = v * (1.0f - s);
  const float q = v * (1.0f - s * f);
  const float t = v * (1.0f - s * (1.0f - f));
  switch (i) {
    case 0:
      return Color{v, t, p, 1.0f};
    case 1:
      return Color{q, v, p, 1.0f};
    case 2:
      return Color{p, v, t, 1.0f};
    case 3:
      return Color{p, q, v, 1.0f};
    case 4:
      return Color{t, p, v, 1.0f};
    default:
      return Color{v, p, q, 1.0f};
  }
}

Color FromHex(unsigned rgb) {
  auto channel = [rgb](int shift) { return static_cast<float>((rgb >> shift) & 0xFFu) / 255.0f; };
  return Color{channel(16), channel(8), channel(0), 1.0f};
}

// Written out instead of two 4x4 products: the rotation's columns scaled, the position as
// the last column. Every term the products add beside these is a zero, so the values are
// the same (a zero may differ in sign only).
Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale) {
  Mat4 m = glm::mat4_cast(rotation);
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = Vec4(position, 1);
  return m;
}

// The same sums as the 4x4 product, in its order, less the terms of the last rows, which
// are zeros and one.
Mat4 AffineProduct(const Mat4& a, const Mat4& b) {
  Mat4 m;
  for (int j = 0; j < 3; ++j) m[j] = a[0] * b[j].x + a[1] * b[j].y + a[2] * b[j].z;
  m[3] = a[0] * b[3].x + a[1] * b[3].y + a[2] * b[3].z + a[3];
  return m;
}

}  // namespace hx::math
