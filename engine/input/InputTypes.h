// The vocabulary of input: keys, touches and their phases, pointer events for the user
// interface, and the raw events that input sources (the window's devices, a test script)
// deliver to the input system.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace hx {

enum class KeyCode : int32_t {
  None,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  Space,
  Return,
  Escape,
  Backspace,
  Tab,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count
};

enum class TouchPhase : int32_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0};       // pixels from the bottom-left corner
  Vec2 deltaPosition{0};  // since the last frame
  TouchPhase phase = TouchPhase::Began;
};

// What the user interface consumes: a pointer (a finger, or the mouse as finger 0) went
// down, moved while down, or came up (or was cancelled, which also counts as a release).
struct PointerEvent {
  enum class Type { Pressed, Dragged, Released };
  Type type = Type::Pressed;
  int pointerId = 0;
  Vec2 position{0};
  Vec2 delta{0};  // since this pointer's previous event
  bool canceled = false;
};

// A source's raw event. Pointer ids are finger ids already (the mouse is pointer 0);
// Hover moves the mouse without a press.
struct InputEvent {
  enum class Kind { PointerDown, PointerMove, PointerUp, PointerCancel, KeyDown, KeyUp, Hover };
  Kind kind = Kind::PointerDown;
  int pointer = 0;
  Vec2 position{0};
  KeyCode key = KeyCode::None;
};

// Where raw events come from. Drain hands over what happened since the last call; it is
// called once per frame, at the frame's input moment.
class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual void Drain(std::vector<InputEvent>& out) = 0;
};

}  // namespace hx
