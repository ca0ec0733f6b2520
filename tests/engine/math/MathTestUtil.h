// Comparison helpers shared by the maths tests: vectors and rotations are compared with a
// tolerance and printed readably when they differ, and rotations are equal up to sign because
// q and -q turn everything the same way.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "engine/math/Math.h"

namespace hx::math::testing {

inline std::string Str(Vec3 v) {
  std::ostringstream s;
  s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return s.str();
}

inline std::string Str(Quat q) {
  std::ostringstream s;
  s << "quat(w " << q.w << ", x " << q.x << ", y " << q.y << ", z " << q.z << ")";
  return s.str();
}

inline ::testing::AssertionResult VecNear(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
  if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Str(actual) << " != " << Str(expected);
}

inline ::testing::AssertionResult SameRotation(Quat actual, Quat expected, float tolerance = 1e-5f) {
  const float d = std::min(glm::length(actual - expected), glm::length(actual + expected));
  if (d <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Str(actual) << " != " << Str(expected) << " (off by " << d << ")";
}

}  // namespace hx::math::testing
