// A running engine with its tween system and one scene object, for tests that drive tweens
// through real frames. The object carries a Panel, a stand-in for a UI element whose values
// other modules tween through getters and setters.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/core/Api.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

namespace hx::test {

class Panel : public Component {
  HX_TYPE(Panel, Component)

 public:
  Vec2 anchored{0, 0};
  Vec3 anchored3D{0, 0, 0};
  float alpha = 1;
};

inline std::string Str(Vec3 v) {
  std::ostringstream s;
  s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return s.str();
}

inline ::testing::AssertionResult Near(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
  if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Str(actual) << " != " << Str(expected);
}

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::SetTimeScale(1);
    box = engine.scene().CreateObject("box");
    panel = box->AddComponent<Panel>();
  }
  void TearDown() override { Time::SetTimeScale(1); }

  void Run(int frames, float dt) {
    for (int i = 0; i < frames; ++i) engine.Frame(dt);
  }
  Transform& boxT() { return box->transform(); }

  Engine engine;
  Tweens tweens{engine};
  GameObject* box = nullptr;
  Panel* panel = nullptr;
};

}  // namespace hx::test
