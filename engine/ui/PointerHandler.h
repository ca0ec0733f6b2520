// PointerHandler: what a component implements (beside Component) to receive pointer
// events from the UI system. The element under a press captures that pointer: the nearest
// handler at or above the hit graphic gets the press, every drag (with the movement since
// the previous event) and the release, wherever the pointer has gone by then; a release
// over the same handler also makes a click.
//
// Hand-over: a handler that HandsOverDrags (a button) inside one that TakesOverDrags (a
// scroll view) gives the pointer up once it moves past the drag threshold: the button gets
// a cancelled release (no click) and the scroll view gets the drags and the release. Both
// get the press, so a scroll view can stop coasting the moment a finger lands on it.
//
// A handler that LetsTapsThrough (a steering area laid over the 3D scene) still gets every
// event, but a press on it that never becomes a drag also clicks the 3D object below.
#pragma once

#include "engine/math/Math.h"

namespace hx {

struct PointerEventData {
  int pointerId = 0;
  Vec2 position{0, 0};       // screen pixels from the bottom-left
  Vec2 delta{0, 0};          // since this pointer's previous event
  Vec2 pressPosition{0, 0};  // where the press began
  bool cancelled = false;    // a release that will not click (the drag went elsewhere)
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerPressed(const PointerEventData& /*e*/) {}
  virtual void OnPointerDragged(const PointerEventData& /*e*/) {}
  virtual void OnPointerReleased(const PointerEventData& /*e*/) {}
  virtual void OnPointerClicked(const PointerEventData& /*e*/) {}
  virtual bool HandsOverDrags() const { return false; }
  virtual bool TakesOverDrags() const { return false; }
  virtual bool LetsTapsThrough() const { return false; }
};

// The raw pointer input the UI system is fed: one per press, move while pressed, or release.
// A cancelled release (the system took the touch away) ends the capture without a click.
struct UiPointerEvent {
  enum class Type { Pressed, Dragged, Released };
  Type type = Type::Pressed;
  int pointerId = 0;
  Vec2 position{0, 0};
  bool canceled = false;
};

}  // namespace hx
