// ColliderClicks: "a press released over an object's collider reaches that object". At the
// frame's input moment, right after input is read: when the primary pointer goes down, a
// ray from the main camera through it picks the collider under it (unless the user
// interface says the press is its own); when that pointer comes up, a second ray picks
// again, and if both found the same object, each of that object's enabled components gets
// OnMouseUpAsButton(). A cancelled touch clicks nothing.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/math/Math.h"

namespace hx {

class Component;
class Engine;
class GameObject;

class ColliderClicks : public System {
 public:
  ColliderClicks() = default;
  // Adds itself to `engine` (which must outlive it) and leaves it when destroyed.
  explicit ColliderClicks(Engine& engine);
  ~ColliderClicks() override;
  ColliderClicks(const ColliderClicks&) = delete;
  ColliderClicks& operator=(const ColliderClicks&) = delete;

  // After the input system has read the frame's input.
  int Order() const override { return -900; }
  void OnInput() override;
  void OnSceneUnloading(Scene&) override { pressed_ = nullptr; }

  // The object whose collider is under a screen point (through the main camera), or null.
  static GameObject* Pick(Vec2 screenPoint);

 private:
  Engine* engine_ = nullptr;
  Ref<GameObject> pressed_;
  std::vector<Component*> scratch_;
};

}  // namespace hx
