// The timeline player.
#include "engine/input/ScriptedInput.h"

#include <algorithm>

namespace hx {

ScriptedInput& ScriptedInput::Add(int frame, InputEvent event) {
  // upper_bound puts the event after those of the same frame, so they are delivered in the order
  // added: a new event for frame 2 among 2, 2, 5 lands before the 5. Searching from next_ keeps a
  // late event out of the part already delivered.
  auto at = std::upper_bound(timeline_.begin() + long(next_), timeline_.end(), frame,
                             [](int f, const Timed& t) { return f < t.frame; });
  timeline_.insert(at, Timed{frame, event});
  return *this;
}

ScriptedInput& ScriptedInput::Down(int frame, int finger, Vec2 p) {
  return Add(frame, {InputEvent::Kind::PointerDown, finger, p, KeyCode::None});
}
ScriptedInput& ScriptedInput::Move(int frame, int finger, Vec2 p) {
  return Add(frame, {InputEvent::Kind::PointerMove, finger, p, KeyCode::None});
}
ScriptedInput& ScriptedInput::Up(int frame, int finger, Vec2 p) {
  return Add(frame, {InputEvent::Kind::PointerUp, finger, p, KeyCode::None});
}
ScriptedInput& ScriptedInput::Cancel(int frame, int finger) {
  return Add(frame, {InputEvent::Kind::PointerCancel, finger, Vec2(0), KeyCode::None});
}
ScriptedInput& ScriptedInput::KeyDown(int frame, KeyCode key) {
  return Add(frame, {InputEvent::Kind::KeyDown, 0, Vec2(0), key});
}
ScriptedInput& ScriptedInput::KeyUp(int frame, KeyCode key) {
  return Add(frame, {InputEvent::Kind::KeyUp, 0, Vec2(0), key});
}
ScriptedInput& ScriptedInput::Hover(int frame, Vec2 p) {
  return Add(frame, {InputEvent::Kind::Hover, 0, p, KeyCode::None});
}

// frame_ is the frame the next Drain delivers, so the event goes out then, behind those already
// queued for it.
void ScriptedInput::Push(const InputEvent& event) { Add(frame_, event); }

void ScriptedInput::Clear() {
  timeline_.clear();
  next_ = 0;
  frame_ = 0;
}

bool ScriptedInput::finished() const { return next_ >= timeline_.size(); }

void ScriptedInput::Drain(std::vector<InputEvent>& out) {
  // Events scheduled for frames already past are delivered now rather than dropped.
  while (next_ < timeline_.size() && timeline_[next_].frame <= frame_) out.push_back(timeline_[next_++].event);
  // Advances after delivery, so the first Drain serves frame 0, and also when nothing was due.
  ++frame_;
}

}  // namespace hx
