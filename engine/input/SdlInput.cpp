// SDL events to raw input events.
#include "engine/input/SdlInput.h"

#include <SDL.h>

namespace hx {

namespace {

// Turns SDL events into raw input events, which wait in queue_ until Drain appends them to the
// caller's vector. HandleEvent picks the route by event type and queues through Emit, either
// directly or by way of SetKey, UpdateStandIns and CancelAll. The mouse, finger and key state kept
// between calls decides what an event means, for example whether a motion drags or hovers.
// SetWindowSize has to run before positions are useful, because both sizes start at 1 by 1.
KeyCode Map(SDL_Keycode k) {
  // The offset arithmetic relies on KeyCode keeping letters, digits and function keys in unbroken
  // runs in SDL's order: SDLK_c is 2 past SDLK_a, so it becomes the code 2 past A.
  if (k >= SDLK_a && k <= SDLK_z) return KeyCode(int(KeyCode::A) + int(k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + int(k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return KeyCode(int(KeyCode::F1) + int(k - SDLK_F1));
  switch (k) {
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    default:
      return KeyCode::None;
  }
}

}  // namespace

// A slot holding 0 or more counts as taken, so the array must start at -1 rather than zero.
SdlInput::SdlInput() { fingers_.fill(-1); }

void SdlInput::SetWindowSize(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  // Sizes of zero or less are replaced, so MouseToPixels never divides by zero; a missing drawable
  // size falls back to the window's, a scale of 1.
  windowW_ = windowWidth > 0 ? windowWidth : 1;
  windowH_ = windowHeight > 0 ? windowHeight : 1;
  drawableW_ = drawableWidth > 0 ? drawableWidth : windowW_;
  drawableH_ = drawableHeight > 0 ? drawableHeight : windowH_;
}

// The half point aims at the centre of the window point, and y is flipped. With a 100 by 100
// window and a 200 by 200 drawable, (0, 0) becomes (1, 199) and (0, 99) becomes (1, 1).
Vec2 SdlInput::MouseToPixels(int x, int y) const {
  const float sx = float(drawableW_) / float(windowW_), sy = float(drawableH_) / float(windowH_);
  return {(float(x) + 0.5f) * sx, (float(windowH_ - y) - 0.5f) * sy};
}

void SdlInput::Emit(InputEvent::Kind kind, int pointer, Vec2 position, KeyCode key) {
  queue_.push_back(InputEvent{kind, pointer, position, key});
}

void SdlInput::Drain(std::vector<InputEvent>& out) {
  out.insert(out.end(), queue_.begin(), queue_.end());
  queue_.clear();
}

int SdlInput::FingerSlot(int64_t id, bool allocate) {
  // All slots are searched for the id before one is allocated, so a repeated finger down keeps its
  // number.
  for (size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i] == id) return int(i);
  if (!allocate) return -1;
  for (size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i] < 0) {
      fingers_[i] = id;
      return int(i);
    }
  return -1;  // an eleventh finger is ignored
}

void SdlInput::SetKey(KeyCode key, bool down) {
  // Also drops keys that Map does not know and releases of keys not held.
  if (key == KeyCode::None || keys_[size_t(key)] == down) return;  // auto-repeat
  keys_[size_t(key)] = down;
  Emit(down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, 0, Vec2(0), key);
  // Must follow the keys_ update, which UpdateStandIns reads; the fingers then change at once,
  // without waiting for mouse motion.
  if (key == KeyCode::LeftShift || key == KeyCode::T) UpdateStandIns();
}

// Compares the wanted count with standIns_ to choose each pointer's event. Going from Shift to T
// with the mouse held, want is 2 and standIns_ is 1: pointer 1 moves and pointer 2 goes down. T
// wins when both keys are held.
void SdlInput::UpdateStandIns() {
  int want = 0;
  if (mouseDown_) {
    if (keys_[size_t(KeyCode::T)]) want = 2;
    else if (keys_[size_t(KeyCode::LeftShift)]) want = 1;
  }
  const Vec2 offsets[2] = {{kStandInSpacing, 0}, {-kStandInSpacing, 0}};
  for (int i = 0; i < 2; ++i) {
    const int pointer = 1 + i;
    const Vec2 at = mouse_ + offsets[i];
    if (i < want && i >= standIns_) Emit(InputEvent::Kind::PointerDown, pointer, at);
    else if (i < want) Emit(InputEvent::Kind::PointerMove, pointer, at);
    else if (i < standIns_) Emit(InputEvent::Kind::PointerUp, pointer, at);
  }
  standIns_ = want;
}

void SdlInput::CancelAll() {
  for (size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i] >= 0) {
      Emit(InputEvent::Kind::PointerCancel, int(i), Vec2(0));
      fingers_[i] = -1;
    }
  if (mouseDown_) {
    Emit(InputEvent::Kind::PointerCancel, 0, mouse_);
    mouseDown_ = false;
  }
  UpdateStandIns();
  for (size_t k = 0; k < keys_.size(); ++k)
    if (keys_[k]) SetKey(KeyCode(k), false);
}

void SdlInput::HandleEvent(const void* event) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(event);
  auto anyFinger = [&] {
    for (int64_t f : fingers_)
      if (f >= 0) return true;
    return false;
  };
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      SetKey(Map(e.key.keysym.sym), e.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      mouse_ = MouseToPixels(e.motion.x, e.motion.y);
      Emit(mouseDown_ ? InputEvent::Kind::PointerMove : InputEvent::Kind::Hover, 0, mouse_);
      if (mouseDown_) UpdateStandIns();
      break;
    case SDL_MOUSEBUTTONDOWN:
      // A press ignored because a finger is down leaves mouseDown_ false, so its release is
      // ignored too.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || anyFinger()) break;
      mouse_ = MouseToPixels(e.button.x, e.button.y);
      if (!mouseDown_) {
        mouseDown_ = true;
        Emit(InputEvent::Kind::PointerDown, 0, mouse_);
        UpdateStandIns();
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      mouse_ = MouseToPixels(e.button.x, e.button.y);
      // Cleared first so that UpdateStandIns lifts the extra fingers, ahead of pointer 0.
      mouseDown_ = false;
      UpdateStandIns();
      Emit(InputEvent::Kind::PointerUp, 0, mouse_);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (SDL_GetTouchDeviceType(e.tfinger.touchId) != SDL_TOUCH_DEVICE_DIRECT) break;  // a touchpad
      if (mouseDown_) {  // a real finger takes over from the mouse
        mouseDown_ = false;
        UpdateStandIns();
        Emit(InputEvent::Kind::PointerCancel, 0, mouse_);
      }
      // SDL gives finger positions as fractions of the window with y downward: y 0.25 on a
      // drawable 800 high becomes 600.
      const Vec2 p{e.tfinger.x * float(drawableW_), (1.0f - e.tfinger.y) * float(drawableH_)};
      // Only a finger down may claim a slot; motion or release of an unknown finger gets -1 and is
      // dropped.
      const int slot = FingerSlot(int64_t(e.tfinger.fingerId), e.type == SDL_FINGERDOWN);
      if (slot < 0) break;
      if (e.type == SDL_FINGERDOWN) {
        Emit(InputEvent::Kind::PointerDown, slot, p);
      } else if (e.type == SDL_FINGERMOTION) {
        Emit(InputEvent::Kind::PointerMove, slot, p);
      } else {
        Emit(InputEvent::Kind::PointerUp, slot, p);
        fingers_[size_t(slot)] = -1;
      }
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) CancelAll();
      break;
    default:
      break;
  }
}

}  // namespace hx
