// Commands to timed raw events.
#include "engine/input/ScriptPlayer.h"

#include "engine/core/Log.h"

namespace hx {

ScriptPlayer::ScriptPlayer(InputScript script, ScreenSize screen, TargetFinder finder)
    : script_(std::move(script)), screen_(std::move(screen)), finder_(std::move(finder)) {}

// The screen, the finder and the gesture finger carry over; the playing state starts again from
// zero.
void ScriptPlayer::Restart(const InputScript& script) {
  script_ = script;  // assigned into the old commands and names, not built anew
  timeline_.Clear();
  next_ = 0;
  cursor_ = 0;
  dt_ = 0;
  last_ = {};
  held_ = {};
  placed_ = {};
}

// The y axis flips, since fractions count down from the top and pixels up from the bottom: 0.25 on
// a screen 800 high gives 600. The sum stays in double until the final cast. With no screen
// function the size is 1 by 1.
Vec2 ScriptPlayer::Pixels(glm::dvec2 f) const {
  const Vec2 size = screen_ ? screen_() : Vec2(1);
  return {float(f.x * double(size.x)), float((1.0 - f.y) * double(size.y))};
}

void ScriptPlayer::Error(const ScriptCommand& c, const std::string& why) const {
  LogError("InputScript: " + script_.file + ":" + std::to_string(c.line) + ": " + why);
}

// Commands that span no frames run together in one call. Calling again in the same frame runs
// nothing more, because cursor_ is already past it or the script is at its end.
float ScriptPlayer::BeginFrame() {
  const int f = timeline_.frame();
  while (next_ < script_.commands.size() && cursor_ <= f) {
    const ScriptCommand& c = script_.commands[next_++];
    Run(c);
    cursor_ += c.Duration();
  }
  return dt_;
}

void ScriptPlayer::Drain(std::vector<InputEvent>& out) {
  // Has to come first: commands starting now add events for this very frame, and the timeline's
  // Drain then moves on to the next.
  BeginFrame();
  timeline_.Drain(out);
}

// With 4 frames from x 0 to 100, the press is on cursor_, the moves reach 25, 50, 75 and 100 on
// the next four frames, and the release follows on the fifth. With 0 frames the loop is skipped,
// so nothing divides by zero.
void ScriptPlayer::Stroke(int finger, Vec2 from, Vec2 to, int frames, bool press, bool release) {
  if (press) timeline_.Down(cursor_, finger, from);
  for (int i = 1; i <= frames; ++i) {
    const float t = float(i) / float(frames);
    timeline_.Move(cursor_ + i, finger, from + (to - from) * t);
  }
  if (release) timeline_.Up(cursor_ + frames + 1, finger, to);
  Place(size_t(finger), to);
  held_[size_t(finger)] = !release;
}

void ScriptPlayer::Run(const ScriptCommand& c) {
  using Op = ScriptCommand::Op;
  const int finger = FingerOf(c);
  const auto f = size_t(finger);
  Vec2 target{0};
  if (!c.target.empty()) {
    std::string why;
    if (!finder_) why = "no target finder: \"@" + c.target + "\" cannot be looked up";
    else if (!finder_(c.target, target, why) && why.empty()) why = "nothing active is called \"" + c.target + "\"";
    // Leaves before any event is queued or finger state changed.
    if (!why.empty()) return Error(c, why);
  }
  const Vec2 at = c.target.empty() ? Pixels(c.at) : target;
  switch (c.op) {
    case Op::Tap:
      timeline_.Down(cursor_, finger, at).Up(cursor_ + 1, finger, at);
      Place(f, at);
      held_[f] = false;
      break;
    case Op::Down:
      timeline_.Down(cursor_, finger, at);
      Place(f, at);
      held_[f] = true;
      break;
    case Op::Move:
      timeline_.Move(cursor_, finger, at);
      Place(f, at);
      break;
    case Op::Up:
      timeline_.Up(cursor_, finger, c.hasAt ? at : last_[f]);
      if (c.hasAt) Place(f, at);
      held_[f] = false;
      break;
    case Op::Cancel:
      // last_ is kept, so a later drag-to starts where the finger was.
      timeline_.Cancel(cursor_, finger);
      held_[f] = false;
      break;
    case Op::Hover:
      timeline_.Hover(cursor_, at);
      break;
    case Op::Drag:
      Stroke(finger, at, Pixels(c.to), c.frames, true, true);
      break;
    case Op::DragTo: {
      // A finger already held is only moved and stays down afterwards; otherwise the stroke makes
      // its own press and release.
      const Vec2 from = placed_[f] ? last_[f] : Pixels({0.5, 0.5});
      const bool held = held_[f];
      Stroke(finger, from, at, c.frames, !held, !held);
      break;
    }
    case Op::Hold:
      timeline_.Down(cursor_, finger, at).Up(cursor_ + c.frames, finger, at);
      Place(f, at);
      held_[f] = false;
      break;
    case Op::Key:
      timeline_.KeyDown(cursor_, c.key).KeyUp(cursor_ + 1, c.key);
      break;
    case Op::KeyDown:
      timeline_.KeyDown(cursor_, c.key);
      break;
    case Op::KeyUp:
      timeline_.KeyUp(cursor_, c.key);
      break;
    case Op::Dt:
      // Stays in force until another Dt command replaces it or the player is restarted.
      dt_ = c.dt;
      break;
    case Op::Wait:
      break;
  }
}

}  // namespace hx
