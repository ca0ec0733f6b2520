// SdlInput: the input source of a real window. The window hands it every SDL event it
// polls; it turns them into raw events in drawable pixels from the bottom-left:
// - real fingers (direct touch screens only) become touches, numbered from 0 by the lowest
//   free slot, so touch 0 is always the first finger down;
// - without a finger down, the left mouse button held makes the mouse touch 0 (mouse
//   events SDL made up from touches are ignored);
// - holding left Shift (two fingers) or T (three) while the mouse is held adds stand-in
//   fingers beside the mouse, to try multi-finger gestures on a desktop;
// - keys map to KeyCode; losing focus cancels every touch and releases every key.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/input/InputTypes.h"

namespace hx {

class SdlInput : public InputSource {
 public:
  SdlInput();
  // `sdlEvent` is a const SDL_Event*; kept opaque so no SDL header leaks out of here.
  void HandleEvent(const void* sdlEvent);
  // Window size in points and drawable size in pixels (they differ on high-density screens).
  void SetWindowSize(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
  void Drain(std::vector<InputEvent>& out) override;

  // Distance of the stand-in fingers from the mouse, in drawable pixels.
  static constexpr float kStandInSpacing = 120;

 private:
  Vec2 MouseToPixels(int x, int y) const;
  void Emit(InputEvent::Kind kind, int pointer, Vec2 position, KeyCode key = KeyCode::None);
  void SetKey(KeyCode key, bool down);
  void UpdateStandIns();
  void CancelAll();
  int FingerSlot(int64_t sdlFingerId, bool allocate);

  std::vector<InputEvent> queue_;
  int windowW_ = 1, windowH_ = 1, drawableW_ = 1, drawableH_ = 1;
  bool mouseDown_ = false;  // the mouse is acting as touch 0
  Vec2 mouse_{0};
  int standIns_ = 0;                 // stand-in fingers currently down
  std::array<int64_t, 10> fingers_;  // SDL finger id per slot, -1 when free
  std::array<bool, size_t(KeyCode::Count)> keys_{};
};

}  // namespace hx
