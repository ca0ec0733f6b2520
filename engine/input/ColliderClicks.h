// ColliderClicks: "a press released over an object's collider reaches that object". At the
// frame's input moment, right after input is read: when a finger goes down, a ray from the
// main camera through it picks the collider under it (unless the user interface says the
// press is its own); when that finger comes up, a second ray picks again, and if both found
// the same object, each of that object's enabled components gets OnMouseUpAsButton(). A
// cancelled touch clicks nothing. Every finger counts on its own, so a second finger can
// tap the city while the first one steers.
//
// A press on an interface element that lets taps through (the steering stick's area covers
// the city) still reaches the object below, as long as it stays a tap: once the finger has
// moved more than tapSlop pixels from where it went down, it is a drag and clicks nothing.
#pragma once

#include <array>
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

  // Pixels a tap through the interface may wander (the interface's drag threshold).
  float tapSlop = 12;

  // After the input system has read the frame's input.
  int Order() const override { return -900; }
  void OnInput() override;
  void OnSceneUnloading(Scene&) override { presses_.fill(Press{}); }

  // The object whose collider is under a screen point (through the main camera), or null.
  static GameObject* Pick(Vec2 screenPoint);

 private:
  struct Press {
    bool used = false;
    int fingerId = 0;
    Ref<GameObject> object;  // empty once the press can no longer click
    bool throughUi = false;  // began on an element that lets taps through
    Vec2 position{0, 0};     // where the finger went down
  };
  Press* Find(int fingerId);
  void Click(GameObject& object);

  Engine* engine_ = nullptr;
  std::array<Press, 10> presses_{};
  std::vector<Component*> scratch_;
};

}  // namespace hx
