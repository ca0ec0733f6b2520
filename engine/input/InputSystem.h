// InputSystem: turns a source's raw events into the frame's input state at the frame's
// input moment: touches with phases and deltas, key states with their down/up edges, the
// mouse position and the pointer-event stream of the user interface. A press and release
// inside one frame still shows as Began in that frame and Ended in the next (likewise a
// key's down and up), so a quick tap is never lost.
#pragma once

#include <array>
#include <vector>

#include "engine/core/System.h"
#include "engine/input/InputTypes.h"

namespace hx {

class InputSystem : public System {
 public:
  InputSystem();
  ~InputSystem() override;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  // The newest live input system (what Input reads), or nullptr.
  static InputSystem* Get();

  // Where events come from; not owned; nullptr: none (everything stays up).
  void SetSource(InputSource* source) { source_ = source; }
  InputSource* source() const { return source_; }

  void OnInput() override;
  // Input is read before any other system looks at it.
  int Order() const override { return -1000; }

  const std::vector<Touch>& touches() const { return touches_; }
  const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }
  const Touch* FindTouch(int fingerId) const;
  bool Key(KeyCode k) const { return keys_[Index(k)].down; }
  bool KeyDown(KeyCode k) const { return keys_[Index(k)].pressedThisFrame; }
  bool KeyUp(KeyCode k) const { return keys_[Index(k)].releasedThisFrame; }
  Vec2 mousePosition() const { return mousePosition_; }

  // Forgets every touch and key (a scene change, a lost focus handled by the source).
  void Reset();

 private:
  struct KeyState {
    bool down = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
  };
  static size_t Index(KeyCode k) {
    auto i = size_t(k);
    return i < size_t(KeyCode::Count) ? i : 0;
  }
  // False when the event has to wait for the next frame.
  bool Apply(const InputEvent& e);
  // Index of the touch with this finger id, or -1.
  int Find(int fingerId) const;
  bool Deferred(const InputEvent& e) const;

  InputSource* source_ = nullptr;
  std::vector<Touch> touches_;
  // Beside each touch: its position when the frame began and at its last pointer event.
  std::vector<Vec2> frameStart_;
  std::vector<Vec2> lastEvent_;
  std::vector<PointerEvent> pointerEvents_;
  std::vector<InputEvent> events_;
  std::vector<InputEvent> deferred_;
  std::vector<InputEvent> nextDeferred_;
  std::array<KeyState, size_t(KeyCode::Count)> keys_{};
  Vec2 mousePosition_{0};
  InputSystem* previous_ = nullptr;
};

}  // namespace hx
