// ScriptedInput: an input source that plays a timeline, for tests and automatic players.
// Frame k is the k-th input moment after the source was installed (counting from 0); each
// frame delivers the events scheduled for it, in the order they were added.
//
//   ScriptedInput script;
//   script.Down(0, 0, {100, 200}).Move(2, 0, {120, 200}).Up(3, 0, {120, 200});
//   inputSystem.SetSource(&script);
#pragma once

#include <vector>

#include "engine/input/InputTypes.h"

namespace hx {

class ScriptedInput : public InputSource {
 public:
  ScriptedInput& Down(int frame, int finger, Vec2 position);
  ScriptedInput& Move(int frame, int finger, Vec2 position);
  ScriptedInput& Up(int frame, int finger, Vec2 position);
  ScriptedInput& Cancel(int frame, int finger);
  ScriptedInput& KeyDown(int frame, KeyCode key);
  ScriptedInput& KeyUp(int frame, KeyCode key);
  ScriptedInput& Hover(int frame, Vec2 position);
  // Any raw event, delivered at the next input moment (a bot steering live).
  void Push(const InputEvent& event);

  void Drain(std::vector<InputEvent>& out) override;
  // Forgets every event and counts frames from 0 again, keeping the storage.
  void Clear();
  // Room for this many events without growing.
  void Reserve(size_t events) { timeline_.reserve(events); }
  // The frame the next Drain delivers.
  int frame() const { return frame_; }
  bool finished() const;

 private:
  ScriptedInput& Add(int frame, InputEvent event);
  struct Timed {
    int frame;
    InputEvent event;
  };
  std::vector<Timed> timeline_;  // kept sorted by frame, stable within a frame
  size_t next_ = 0;
  int frame_ = 0;
};

}  // namespace hx
