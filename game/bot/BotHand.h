// BotHand: the bot's second finger, which presses buttons. A press is the input script
// "tap @Name" played on finger 1 (finger 0 stays on the stick), so it reaches the button
// exactly as a player's tap or a test script's does: through the input system, the UI's
// routing and the button's own interactable check. The same finger swipes a carousel.
//
// The hand writes each gesture's commands straight into one script and re-arms one player
// with it, so the automatic player's taps and swipes allocate nothing once warm: the bot
// plays in the benchmarks, whose quiet frames are meant to show the game's allocations.
#pragma once

#include <string>
#include <vector>

#include "engine/input/ScriptPlayer.h"

namespace hexpress {

class BotHand {
 public:
  static constexpr int kFinger = 1;

  BotHand();

  // Whether a UI element called `name` is on show and takes clicks now.
  static bool CanPress(const std::string& name);
  // Starts a tap on the element called `name`; false while the last tap is still going
  // (it takes two frames) or when no such element takes clicks.
  bool Press(const std::string& name);
  // Starts a slow swipe from one screen point to another (pixels from the top-left), held
  // still at the end before the finger lifts, so what it drags comes to rest there; false
  // while the last gesture is still going.
  bool Swipe(hx::Vec2 from, hx::Vec2 to);
  bool busy() const { return !player_.finished(); }
  // Names pressed so far, oldest first (tests and the run's log read them).
  const std::vector<std::string>& pressed() const { return pressed_; }

  void Drain(std::vector<hx::InputEvent>& out);

 private:
  // The gesture's next command, in the script being written.
  hx::ScriptCommand& Command(hx::ScriptCommand::Op op);
  void Play(const char* what);

  hx::InputScript script_;
  hx::ScriptPlayer player_;
  std::vector<std::string> pressed_;
};

}  // namespace hexpress
