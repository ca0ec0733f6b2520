// A unit skin built in code, shaped like the shipped ones: a root with UnitSkinSettings and
// UnitAnimation, a body node holding the animated body, two hands, a parcel node and,
// on request, rolling gear listed in the animation's vehicleNodes. The animated nodes rest
// at poses other than zero, so a motion that forgets its rest pose shows. Frames run with
// a chosen delta (0 keeps a clock that a test set by hand).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "game/equipment/BikeAnimation.h"
#include "game/equipment/RollerSkatesAnimation.h"
#include "game/equipment/SkateboardAnimation.h"
#include "game/equipment/UnitAnimation.h"

namespace hexpress::test {

inline constexpr hx::Vec3 kBodyRest{0.05f, 0.1f, -0.02f};
inline constexpr hx::Vec3 kBodyRestAngles{0, 20, 0};
inline constexpr hx::Vec3 kParcelRest{0, 0.95f, 0.5f};

struct SkinOptions {
  bool hands = true;
  bool parcelNode = true;
  bool settings = true;  // UnitSkinSettings on the root
  bool animateHands = true;
};

class SkinFixture {
 public:
  explicit SkinFixture(SkinOptions options = {});

  // Adds a piece of gear of type T under the body node at `at`, inside a creation batch of
  // its own (so it wakes like content does). Listed in vehicleNodes, the body animation
  // drives it; unlisted, a test does.
  template <class T>
  T* AddGear(hx::Vec3 at, bool listed = true) {
    size_t batch = engine.scene().BeginBatch();
    hx::GameObject* o = engine.scene().CreateObject("Gear", body);
    o->transform().SetLocalPosition(at);
    T* gear = o->AddComponent<T>();
    engine.scene().EndBatch(batch);
    if (listed) anim->vehicleNodes.push_back(gear);
    return gear;
  }

  void Frame(float dt = 0) { engine.Frame(dt); }
  // Sets the animation's clock and runs one frame that does not move it.
  void At(float index) {
    anim->index = index;
    Frame(0);
  }

  hx::Engine engine;
  hx::GameObject* root = nullptr;
  hx::Transform* body = nullptr;
  hx::Transform* bodyAnimation = nullptr;
  hx::Transform* rightHand = nullptr;
  hx::Transform* leftHand = nullptr;
  hx::Transform* parcel = nullptr;
  UnitAnimation* anim = nullptr;
};

// A declared field of a component, by name, for the values only scene data may set.
template <class V, class C>
V& FieldOf(C& component, const char* name) {
  const hx::FieldInfo* field = C::StaticType().FindField(name);
  if (!field) {
    ADD_FAILURE() << C::kHxTypeName << " declares no field " << name;
    static V dummy{};
    return dummy;
  }
  return *static_cast<V*>(field->address(&component));
}

// Rotations compare as rotations: Euler angles read back in [0, 360) and are not unique.
::testing::AssertionResult SameAngles(const hx::Transform& node, hx::Vec3 expectedDegrees);
::testing::AssertionResult Near(hx::Vec3 actual, hx::Vec3 expected, float tolerance = 1e-4f);

}  // namespace hexpress::test
