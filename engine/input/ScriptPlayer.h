// ScriptPlayer: plays an InputScript as an input source. Commands run when the frame they
// start on comes (counting input moments from 0, the first after the player was installed),
// so `tap @Name` aims at the element's centre as it stands at that frame, and a layout
// change between writing and playing does not matter. Gestures turn into the same raw
// events a finger would make; the input system does the rest as for a real touch.
//
// A `@Name` that matches nothing active when its command runs gives one error line
// ("InputScript: FILE:LINE: reason"); the command is left out but its frames still pass,
// so the rest of the script keeps its timing.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/input/InputScript.h"
#include "engine/input/ScriptedInput.h"

namespace hx {

class ScriptPlayer : public InputSource {
 public:
  // Where a name is on screen, in pixels from the bottom-left; false with the reason.
  using TargetFinder = std::function<bool(const std::string& name, Vec2& pixels, std::string& why)>;
  // The screen's size in pixels, read each time a command runs.
  using ScreenSize = std::function<Vec2()>;

  ScriptPlayer(InputScript script, ScreenSize screen, TargetFinder finder = {});

  // Plays `script` from its start in place of the one before, as a player made for it
  // would (no finger held, frame 0), but in this player's storage: an automatic player that
  // re-arms one player gesture after gesture allocates nothing once it is warm.
  void Restart(const InputScript& script);
  // Room for scripts of this many commands making this many events, so the first one played
  // does not grow the storage either.
  void Reserve(size_t commands, size_t events) {
    script_.commands.reserve(commands);
    timeline_.Reserve(events);
  }

  // The finger of taps, drags and drag-tos (commands that name no finger); 0 by default,
  // another one while the bot's finger holds 0.
  void SetGestureFinger(int finger) { gestureFinger_ = finger; }
  // Runs the commands that start by the coming frame; the frame delta the last `dt` line
  // asked for, or 0 when none has. Drain calls it too, so calling it is optional.
  float BeginFrame();
  void Drain(std::vector<InputEvent>& out) override;

  // Every command ran, every event was delivered and every frame the script spans passed (a
  // trailing `wait` too).
  bool finished() const {
    return next_ >= script_.commands.size() && timeline_.finished() && timeline_.frame() >= cursor_;
  }
  // The frame the next Drain delivers.
  int frame() const { return timeline_.frame(); }
  const InputScript& script() const { return script_; }

 private:
  void Run(const ScriptCommand& c);
  void Error(const ScriptCommand& c, const std::string& why) const;
  Vec2 Pixels(glm::dvec2 fraction) const;
  int FingerOf(const ScriptCommand& c) const { return c.finger >= 0 ? c.finger : gestureFinger_; }
  // A whole press, moves and release of `finger` from `from` to `to`, starting at cursor_.
  void Place(size_t finger, Vec2 at) {
    last_[finger] = at;
    placed_[finger] = true;
  }
  void Stroke(int finger, Vec2 from, Vec2 to, int frames, bool press, bool release);

  InputScript script_;
  ScreenSize screen_;
  TargetFinder finder_;
  ScriptedInput timeline_;
  size_t next_ = 0;  // the next command to run
  int cursor_ = 0;   // the frame it starts on
  float dt_ = 0;
  int gestureFinger_ = 0;
  // Where each finger was last put (pixels) and whether the script holds it down.
  std::array<Vec2, 10> last_{};
  std::array<bool, 10> held_{};
  std::array<bool, 10> placed_{};  // last_ holds a real position (else a drag-to starts mid-screen)
};

}  // namespace hx
