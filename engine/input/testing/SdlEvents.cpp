// SDL event construction for tests.
#include "engine/input/testing/SdlEvents.h"

#include <SDL.h>

#include "engine/input/SdlInput.h"

namespace hx::input_testing {

namespace {

// Builds SDL events by hand and delivers them by one of two routes: straight into
// SdlInput::HandleEvent, where the results are ready for the next Drain, or onto SDL's queue,
// where they wait to be polled. Both routes share the Button and KeyEvent builders, so a press
// looks the same either way.
SDL_Keycode ToSdl(KeyCode k) {
  const int i = int(k);
  if (k >= KeyCode::A && k <= KeyCode::Z) return SDLK_a + (i - int(KeyCode::A));
  if (k >= KeyCode::Alpha0 && k <= KeyCode::Alpha9) return SDLK_0 + (i - int(KeyCode::Alpha0));
  if (k >= KeyCode::F1 && k <= KeyCode::F12) return SDLK_F1 + (i - int(KeyCode::F1));
  switch (k) {
    case KeyCode::Space:
      return SDLK_SPACE;
    case KeyCode::Return:
      return SDLK_RETURN;
    case KeyCode::Escape:
      return SDLK_ESCAPE;
    case KeyCode::Backspace:
      return SDLK_BACKSPACE;
    case KeyCode::Tab:
      return SDLK_TAB;
    case KeyCode::LeftArrow:
      return SDLK_LEFT;
    case KeyCode::RightArrow:
      return SDLK_RIGHT;
    case KeyCode::UpArrow:
      return SDLK_UP;
    case KeyCode::DownArrow:
      return SDLK_DOWN;
    case KeyCode::LeftShift:
      return SDLK_LSHIFT;
    case KeyCode::RightShift:
      return SDLK_RSHIFT;
    case KeyCode::LeftControl:
      return SDLK_LCTRL;
    case KeyCode::RightControl:
      return SDLK_RCTRL;
    case KeyCode::LeftAlt:
      return SDLK_LALT;
    case KeyCode::RightAlt:
      return SDLK_RALT;
    default:
      // SdlInput maps this back to KeyCode::None and queues nothing for it.
      return SDLK_UNKNOWN;
  }
}

// The `which` value decides whether SdlInput listens: 0 passes as a real mouse, SDL_TOUCH_MOUSEID
// is ignored.
SDL_Event Button(bool down, int x, int y, Uint32 which) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event KeyEvent(KeyCode key, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = ToSdl(key);
  return e;
}

}  // namespace

void MouseButton(SdlInput& input, bool down, int x, int y) {
  SDL_Event e = Button(down, x, y, 0);
  input.HandleEvent(&e);
}

void SyntheticMouseButton(SdlInput& input, bool down, int x, int y) {
  SDL_Event e = Button(down, x, y, SDL_TOUCH_MOUSEID);
  input.HandleEvent(&e);
}

void MouseMotion(SdlInput& input, int x, int y) {
  // Zeroing leaves motion.which at 0, so the motion counts as a real mouse's.
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  input.HandleEvent(&e);
}

void Key(SdlInput& input, KeyCode key, bool down) {
  SDL_Event e = KeyEvent(key, down);
  input.HandleEvent(&e);
}

void FocusLost(SdlInput& input) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  input.HandleEvent(&e);
}

// Queues the press alone, with no release after it. SDL_PushEvent copies the event, so a local is
// enough; it returns 1 when queued, 0 when filtered out and a negative value on failure, so true
// means queued.
bool PushKeyPress(KeyCode key) {
  SDL_Event e = KeyEvent(key, true);
  return SDL_PushEvent(&e) == 1;
}

bool PushMouseButton(bool down, int x, int y) {
  SDL_Event e = Button(down, x, y, 0);
  return SDL_PushEvent(&e) == 1;
}

bool PushMouseMotion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return SDL_PushEvent(&e) == 1;
}

// SdlInput has no case for SDL_QUIT, so this matters only to the code that polls the queue.
bool PushQuit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  return SDL_PushEvent(&e) == 1;
}

}  // namespace hx::input_testing
