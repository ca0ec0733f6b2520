// Input: what game code asks about input, in the shape a component engine's scripts know:
// touches, the primary pointer as "mouse button 0", the mouse position, keys, and the
// pointer events the user interface consumes. It reads the current InputSystem; without
// one every answer is "nothing pressed".
//
// On a desktop the mouse stands in for touch 0 while its button is held, and holding left
// Shift (two fingers) or T (three fingers) adds stand-in touches beside the mouse.
#pragma once

#include <functional>
#include <vector>

#include "engine/input/InputTypes.h"

namespace hx {

class Input {
 public:
  static int touchCount();
  // Touches ordered by finger id; an index out of range gives a default touch.
  static Touch GetTouch(int index);
  // Button 0 is the primary pointer: touch 0, or the mouse as touch 0.
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 mousePosition();
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // This frame's pointer events, in the order they happened.
  static const std::vector<PointerEvent>& PointerEvents();
  // The UI tells input whether a screen position is over one of its elements; a press
  // there does not reach the 3D objects below.
  static void SetPointerOverUiQuery(std::function<bool(Vec2)> query);
  // False without a query.
  static bool PointerOverUi(Vec2 position);
  // The UI also tells whether the element under a point lets taps through (a steering area
  // that only wants drags): a press there that never becomes a drag still clicks the 3D
  // object below. False without a query.
  static void SetTapThroughUiQuery(std::function<bool(Vec2)> query);
  static bool TapPassesThroughUi(Vec2 position);
};

// Input has no component types of its own yet; kept so every module registers the same way.
void RegisterInputTypes();

}  // namespace hx
