// An engine with its physics world, frames of one fixed step each, and small components that
// move objects and write every trigger callback into a shared contact log.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Api.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace hx::test {

inline std::vector<std::string>& Contacts() {
  static std::vector<std::string> log;
  return log;
}

// Logs "<own object> enter|exit <other collider's object>" and may react.
class Probe : public Component {
  HX_TYPE(Probe, Component)

 public:
  std::function<void(Probe&, Collider&, bool enter)> react;
  int enters = 0, exits = 0;
  void OnTriggerEnter(Collider& other) override { Note(other, true); }
  void OnTriggerExit(Collider& other) override { Note(other, false); }

 private:
  void Note(Collider& other, bool enter) {
    (enter ? enters : exits)++;
    Contacts().push_back(gameObject().name() + (enter ? " enter " : " exit ") + other.gameObject().name());
    if (react) react(*this, other, enter);
  }
};

// Moves its object at a constant velocity, one fixed step at a time, as game code would.
class Mover : public Component {
  HX_TYPE(Mover, Component)

 public:
  Vec3 velocity{0};
  void FixedUpdate() override { transform().SetPosition(transform().position() + velocity * Time::DeltaTime()); }
};

// Test names for table cases: the case's name, anything but letters and digits made '_'.
struct CaseName {
  template <class P>
  std::string operator()(const ::testing::TestParamInfo<P>& p) const {
    std::string n = p.param.name;
    for (char& ch : n)
      if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
  }
};

inline std::string Str(Vec3 v) {
  std::ostringstream s;
  s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return s.str();
}

inline ::testing::AssertionResult Near(Vec3 actual, Vec3 expected, float tolerance) {
  if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Str(actual) << " is not within " << tolerance << " of " << Str(expected);
}

class PhysicsTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;

  PhysicsTest() {
    Time::SetTimeScale(1);
    Time::SetFixedDeltaTime(kStep);
    Contacts().clear();
  }

  Scene& scene() { return engine.scene(); }

  GameObject* Box(const std::string& name, Vec3 position, Vec3 size = Vec3(1), Transform* parent = nullptr) {
    GameObject* go = scene().CreateObject(name, parent);
    go->transform().SetPosition(position);
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
  }
  GameObject* Trigger(const std::string& name, Vec3 position, Vec3 size = Vec3(1)) {
    GameObject* go = Box(name, position, size);
    go->GetComponent<BoxCollider>()->SetIsTrigger(true);
    go->AddComponent<Probe>();
    return go;
  }
  // The ground: a static slab whose top is at y = 0.
  GameObject* Ground() { return Box("ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 40)); }
  Rigidbody* Body(GameObject* go, bool kinematic = false) {
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetIsKinematic(kinematic);
    return rb;
  }
  // A kinematic box walking along x at `speed`, with a probe.
  GameObject* Walker(const std::string& name, Vec3 from, float speed) {
    GameObject* go = Box(name, from);
    Body(go, true);
    go->AddComponent<Mover>()->velocity = Vec3(speed, 0, 0);
    go->AddComponent<Probe>();
    return go;
  }

  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine.Frame(kStep);
  }
  void RunSeconds(float s) { Run(static_cast<int>(s / kStep + 0.5f)); }

  Engine engine;
  PhysicsWorld world{engine};
};

}  // namespace hx::test
