// PointerRouter: pointer capture for the UI system. It remembers, per pointer, the handler
// that got the press (and the scroll view above it that may take the drag over), and sends
// every later event of that pointer there, whatever is under the pointer by then. Handlers
// are held by handle, so one destroyed or deactivated mid-drag simply gets nothing more.
#pragma once

#include <array>

#include "engine/core/Object.h"
#include "engine/ui/PointerHandler.h"

namespace hx {

class Component;
class Transform;
class UiTree;

class PointerRouter {
 public:
  void Handle(const UiPointerEvent& e, const UiTree& tree, float dragThreshold);
  // Forgets every capture (a scene is going away).
  void Reset();
  bool Captured(int pointerId) const;

 private:
  struct Capture {
    bool used = false;
    int id = 0;
    hx::Handle press;  // the pressed handler
    hx::Handle heir;   // the handler that takes drags over from it, if any
    Vec2 pressPosition{0, 0};
    Vec2 last{0, 0};
    bool handedOver = false;
  };
  Capture* Find(int id);
  void Press(const UiPointerEvent& e, const UiTree& tree);
  void Drag(Capture& c, const UiPointerEvent& e, float dragThreshold);
  void Release(Capture& c, const UiPointerEvent& e, const UiTree& tree);

  std::array<Capture, 10> captures_{};
};

// The nearest enabled handler on `from`'s object or above it (one that takes drags over,
// when asked); nullptr if none.
Component* FindPointerHandler(Transform* from, bool takesOverDrags = false);

}  // namespace hx
