// The frame's input state machine. Events are applied in the order the source delivered
// them; one that would fold two edges of the same finger or key into one frame waits for
// the next frame, and so does everything after it for that finger or key, to keep order.
#include "engine/input/InputSystem.h"

#include <algorithm>

namespace hx {

namespace {
// Head of a chain of live systems: each constructor saves the old value in previous_ and puts
// itself here, so Get gives nullptr until the first one exists.
InputSystem* current = nullptr;

bool IsKeyEvent(const InputEvent& e) {
  return e.kind == InputEvent::Kind::KeyDown || e.kind == InputEvent::Kind::KeyUp;
}
}  // namespace

InputSystem::InputSystem() : previous_(current) {
  current = this;
  // Room for ten fingers up front, so an ordinary frame does not allocate; the vectors still grow
  // if more arrive.
  touches_.reserve(10);
  frameStart_.reserve(10);
  lastEvent_.reserve(10);
  pointerEvents_.reserve(32);
  events_.reserve(64);
  deferred_.reserve(16);
  nextDeferred_.reserve(16);
}

InputSystem::~InputSystem() {
  if (current == this) current = previous_;
}

InputSystem* InputSystem::Get() { return current; }

int InputSystem::Find(int fingerId) const {
  for (size_t i = 0; i < touches_.size(); ++i)
    if (touches_[i].fingerId == fingerId) return int(i);
  return -1;
}

const Touch* InputSystem::FindTouch(int fingerId) const {
  int i = Find(fingerId);
  return i < 0 ? nullptr : &touches_[size_t(i)];
}

// Waiting events go too, or a press held over from the last frame would bring its finger or key
// back. No Released event is made for the fingers dropped, and the source and mouse position stay
// as they are.
void InputSystem::Reset() {
  touches_.clear();
  frameStart_.clear();
  lastEvent_.clear();
  pointerEvents_.clear();
  deferred_.clear();
  keys_ = {};
}

// Tells whether an earlier event of the same key or pointer is already waiting, in which case this
// one must wait behind it. With down, up, down of one finger in a single frame, the up waits
// because the touch is still Began; without this check the second down would overtake it and be
// taken as a move.
bool InputSystem::Deferred(const InputEvent& e) const {
  for (const InputEvent& d : nextDeferred_) {
    if (IsKeyEvent(e) && IsKeyEvent(d) && d.key == e.key) return true;
    // Hover is exempt because it has no press or release to keep in order, and Apply takes it at
    // once.
    if (!IsKeyEvent(e) && !IsKeyEvent(d) && e.kind != InputEvent::Kind::Hover && d.pointer == e.pointer) return true;
  }
  return false;
}

void InputSystem::OnInput() {
  pointerEvents_.clear();
  // Walks backwards so an erase does not shift the indexes still to visit. The three vectors share
  // one index per touch and must be erased together.
  for (size_t i = touches_.size(); i-- > 0;) {
    if (touches_[i].phase == TouchPhase::Ended || touches_[i].phase == TouchPhase::Canceled) {
      touches_.erase(touches_.begin() + long(i));
      frameStart_.erase(frameStart_.begin() + long(i));
      lastEvent_.erase(lastEvent_.begin() + long(i));
    }
  }
  for (size_t i = 0; i < touches_.size(); ++i) {
    // Clearing Began here is what lets a release that waited last frame go through Apply in this
    // one.
    touches_[i].phase = TouchPhase::Stationary;
    touches_[i].deltaPosition = Vec2(0);
    frameStart_[i] = touches_[i].position;
  }
  for (KeyState& k : keys_) k.pressedThisFrame = k.releasedThisFrame = false;

  events_.clear();
  if (source_) source_->Drain(events_);
  nextDeferred_.clear();
  // Held-over events are older than the ones just drained, so they go first.
  for (const InputEvent& e : deferred_)
    if (Deferred(e) || !Apply(e)) nextDeferred_.push_back(e);
  for (const InputEvent& e : events_)
    if (Deferred(e) || !Apply(e)) nextDeferred_.push_back(e);
  std::swap(deferred_, nextDeferred_);

  // Measured over the whole frame: moves from x 10 to 14 to 20 give a delta of 10 here, while the
  // pointer events carry 4 and 6. A touch that began this frame keeps a zero delta.
  for (size_t i = 0; i < touches_.size(); ++i)
    if (touches_[i].phase != TouchPhase::Began) touches_[i].deltaPosition = touches_[i].position - frameStart_[i];
}

bool InputSystem::Apply(const InputEvent& e) {
  using Kind = InputEvent::Kind;
  if (e.kind == Kind::Hover) {
    mousePosition_ = e.position;
    return true;
  }
  if (IsKeyEvent(e)) {
    KeyState& k = keys_[Index(e.key)];
    if (e.kind == Kind::KeyDown) {
      if (k.releasedThisFrame) return false;
      // A repeated key-down while the key is held makes no new edge.
      if (!k.down) k.down = k.pressedThisFrame = true;
    } else {
      if (k.pressedThisFrame) return false;
      if (k.down) {
        k.down = false;
        k.releasedThisFrame = true;
      }
    }
    return true;
  }

  const int i = Find(e.pointer);
  if (e.pointer == 0) mousePosition_ = e.position;
  if (e.kind == Kind::PointerDown && i < 0) {
    // Inserting before the first larger id keeps touches_ sorted by finger: with 0 and 2 down,
    // finger 1 goes in at index 1. The index is taken before the insert, which can invalidate the
    // iterator, and serves the two parallel vectors.
    auto at = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId > e.pointer; });
    const long pos = at - touches_.begin();
    touches_.insert(at, Touch{e.pointer, e.position, Vec2(0), TouchPhase::Began});
    frameStart_.insert(frameStart_.begin() + pos, e.position);
    lastEvent_.insert(lastEvent_.begin() + pos, e.position);
    pointerEvents_.push_back({PointerEvent::Type::Pressed, e.pointer, e.position, Vec2(0), false});
    return true;
  }
  if (i < 0) return true;  // a move or release of a finger we never saw go down
  Touch& t = touches_[size_t(i)];
  Vec2& last = lastEvent_[size_t(i)];
  const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  switch (e.kind) {
    case Kind::PointerDown:  // already down: a new press of an ended finger waits
      if (ended) return false;
      [[fallthrough]];
    case Kind::PointerMove:
      // An event that does not change the position adds no pointer event and leaves the phase
      // alone.
      if (ended || e.position == t.position) return true;
      t.position = e.position;
      // A touch that moves in its first frame stays Began, so the press is still seen and a
      // release in that frame still waits.
      if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
      pointerEvents_.push_back({PointerEvent::Type::Dragged, e.pointer, e.position, e.position - last, false});
      last = e.position;
      return true;
    case Kind::PointerUp:
    case Kind::PointerCancel: {
      if (ended) return true;
      if (t.phase == TouchPhase::Began) return false;  // let the press be seen for a frame
      const bool cancel = e.kind == Kind::PointerCancel;
      // A cancel ends the touch where it last was; the position in the event is not used.
      const Vec2 at = cancel ? t.position : e.position;
      t.position = at;
      t.phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
      pointerEvents_.push_back({PointerEvent::Type::Released, e.pointer, at, at - last, cancel});
      last = at;
      return true;
    }
    default:
      return true;
  }
}

}  // namespace hx
