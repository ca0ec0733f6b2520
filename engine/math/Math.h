// Vector and rotation maths with the conventions the content is authored in:
// +x right, +y up, +z forward (left-handed); Euler angles in degrees, applied about z, then x,
// then y; read back in [0, 360). GLM does the arithmetic; this header fixes the conventions.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hx {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Linear RGBA colour with components in [0, 1].
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kEpsilon = 1e-6f;

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};

// Identity quaternion (w = 1).
Quat Identity();
// Rotation from Euler angles in degrees: about z first, then x, then y (q = qy * qx * qz).
Quat FromEuler(Vec3 degrees);
// The sine and cosine of half an angle about one axis, as FromEuler takes them. A zero angle's
// are exact; the negated angle's are {-s, c}, bit for bit.
struct HalfTurn {
  float s = 0, c = 1;
};
HalfTurn HalfTurnOf(float degrees);
// FromEuler from the three axes' half turns, with the same bits: a pose that keeps an axis at
// rest, or shares an angle with another pose, pays for one sine and cosine instead of three.
Quat FromHalfTurns(HalfTurn x, HalfTurn y, HalfTurn z);
// Euler angles in degrees of a rotation, each in [0, 360); FromEuler(ToEuler(q)) == q up to sign.
Vec3 ToEuler(Quat q);
// Rotation of `degrees` about `axis` (normalised inside).
Quat AngleAxis(float degrees, Vec3 axis);
// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
// A zero forward gives the identity; a forward parallel to up picks a stable perpendicular.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);
// Spherical interpolation along the shorter arc, t clamped to [0, 1].
Quat Slerp(Quat a, Quat b, float t);
// Angle in degrees between two rotations, in [0, 180].
float Angle(Quat a, Quat b);
// Rotates from `from` toward `to` by at most `maxDegrees`, never past `to`.
Quat RotateTowards(Quat from, Quat to, float maxDegrees);
// Applies q to v.
Vec3 Rotate(Quat q, Vec3 v);

// Moves `current` toward `target` by at most `maxDelta`, never overshooting.
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);
float MoveTowards(float current, float target, float maxDelta);
// v scaled down to `maxLength` when longer; unchanged otherwise.
Vec3 ClampLength(Vec3 v, float maxLength);
Vec2 ClampLength(Vec2 v, float maxLength);
// Vector basics, so game code never names the maths library (inline: the same instructions).
inline float Dot(Vec2 a, Vec2 b) { return glm::dot(a, b); }
inline float Dot(Vec3 a, Vec3 b) { return glm::dot(a, b); }
inline float Length(Vec2 v) { return glm::length(v); }
inline float Length(Vec3 v) { return glm::length(v); }
inline float Distance(Vec2 a, Vec2 b) { return glm::distance(a, b); }
inline float Distance(Vec3 a, Vec3 b) { return glm::distance(a, b); }
// Unit vector; the zero vector has none (NaN), see SafeNormalize.
inline Vec2 Normalize(Vec2 v) { return glm::normalize(v); }
inline Vec3 Normalize(Vec3 v) { return glm::normalize(v); }

// b*u' + a*(1-u') with u' = 3u^2 - 2u^3, u clamped to [0, 1].
float SmoothStep(float a, float b, float u);
// Linear interpolation with t clamped to [0, 1].
float Lerp(float a, float b, float t);
Vec2 Lerp(Vec2 a, Vec2 b, float t);
Vec3 Lerp(Vec3 a, Vec3 b, float t);
Color Lerp(Color a, Color b, float t);
// Linear interpolation without clamping.
float LerpUnclamped(float a, float b, float t);
Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t);
// Where `value` lies between a and b as a fraction clamped to [0, 1] (0 when a == b).
float InverseLerp(float a, float b, float value);
// Float remainder that is never negative: t - floor(t / length) * length, in [0, length).
float Repeat(float t, float length);
// t bounced between 0 and length.
float PingPong(float t, float length);
float Clamp(float v, float lo, float hi);
float Clamp01(float v);
// Shortest signed difference between two angles in degrees, in [-180, 180].
float DeltaAngle(float current, float target);
// Unsigned angle in degrees between two vectors, in [0, 180]; 0 when either is zero.
float Angle(Vec3 a, Vec3 b);
// Signed angle in degrees from a to b about `axis`.
float SignedAngle(Vec3 a, Vec3 b, Vec3 axis);
// v normalised, or zero when its length is below kEpsilon.
Vec3 SafeNormalize(Vec3 v);
Vec2 SafeNormalize(Vec2 v);
bool Approximately(float a, float b, float tolerance = 1e-5f);

// Colour from hue, saturation and value, each in [0, 1] (hue wraps).
Color HsvToRgb(float h, float s, float v);
// Colour from 0xRRGGBB (alpha 1).
Color FromHex(unsigned rgb);

// Translation * rotation * scale.
Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale);
// a * b for matrices whose last row is (0, 0, 0, 1), as object poses are: a quarter fewer
// sums than the full product.
Mat4 AffineProduct(const Mat4& a, const Mat4& b);

}  // namespace math
}  // namespace hx
