// Taps through the input-script player and the screen's names.
#include "game/bot/BotHand.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/app/ScreenTargets.h"
#include "engine/render/Screen.h"

namespace hexpress {

namespace {
using Op = hx::ScriptCommand::Op;

constexpr int kSwipeSteps = 40;  // slow enough that nothing coasts on after the lift

hx::Vec2 ScreenPixels() { return hx::Vec2(float(hx::Screen::width()), float(hx::Screen::height())); }

// A screen fraction as a script line carries it (six decimals), so a swipe lands on the very
// pixels the same swipe written out as text would.
double AsWritten(float fraction) {
  char text[48];
  std::snprintf(text, sizeof text, "%f", double(fraction));
  return std::strtod(text, nullptr);
}
}  // namespace

BotHand::BotHand() : player_(hx::InputScript{}, ScreenPixels, hx::FindScreenTarget) {
  script_.file = "bot";
  player_.SetGestureFinger(kFinger);
  // The longest gesture is a swipe: a press, a move and a one-frame wait per step, a last
  // wait and the lift.
  script_.commands.reserve(2 * kSwipeSteps + 3);
  player_.Reserve(2 * kSwipeSteps + 3, kSwipeSteps + 2);
  pressed_.reserve(256);
}

bool BotHand::CanPress(const std::string& name) { return hx::UiElementInteractable(name); }

hx::ScriptCommand& BotHand::Command(Op op) {
  hx::ScriptCommand& c = script_.commands.emplace_back();
  c.op = op;
  c.line = int(script_.commands.size());
  return c;
}

void BotHand::Play(const char* what) {
  player_.Restart(script_);
  pressed_.emplace_back(what);
}

bool BotHand::Press(const std::string& name) {
  if (busy() || !CanPress(name)) return false;
  script_.commands.clear();
  Command(Op::Tap).target = name;
  Play(name.c_str());
  return true;
}

bool BotHand::Swipe(hx::Vec2 from, hx::Vec2 to) {
  if (busy()) return false;
  const hx::Vec2 screen = ScreenPixels();
  auto place = [&](Op op, hx::Vec2 p) {
    hx::ScriptCommand& c = Command(op);
    c.finger = kFinger;
    c.hasAt = true;
    const hx::Vec2 f = p / screen;
    c.at = {AsWritten(f.x), AsWritten(f.y)};
  };
  auto wait = [&](int frames) { Command(Op::Wait).frames = frames; };
  script_.commands.clear();
  place(Op::Down, from);
  for (int i = 1; i <= kSwipeSteps; ++i) {
    wait(1);
    place(Op::Move, from + (to - from) * (float(i) / kSwipeSteps));
  }
  wait(20);
  Command(Op::Up).finger = kFinger;
  Play("swipe");
  return true;
}

void BotHand::Drain(std::vector<hx::InputEvent>& out) { player_.Drain(out); }

}  // namespace hexpress
