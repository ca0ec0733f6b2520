// Taps through the input-script player and the screen's names.
#include "game/bot/BotHand.h"

#include <string>

#include "engine/app/ScreenTargets.h"
#include "engine/render/Screen.h"

namespace hexpress {

bool BotHand::CanPress(const std::string& name) {
  // The top-most element of that name is the one a tap at its centre reaches.
  const std::vector<hx::UiElementInfo> shown = hx::ListUiElements();
  for (size_t i = shown.size(); i-- > 0;)
    if (shown[i].name == name) return shown[i].interactable;
  return false;
}

bool BotHand::Press(const std::string& name) {
  if (busy() || !CanPress(name)) return false;
  tap_ = std::make_unique<hx::ScriptPlayer>(
      hx::InputScript::Parse("tap @" + name, "bot"),
      [] { return hx::Vec2(float(hx::Screen::width()), float(hx::Screen::height())); }, hx::FindScreenTarget);
  tap_->SetGestureFinger(kFinger);
  pressed_.push_back(name);
  return true;
}

bool BotHand::Swipe(hx::Vec2 from, hx::Vec2 to) {
  if (busy()) return false;
  const hx::Vec2 screen{float(hx::Screen::width()), float(hx::Screen::height())};
  auto at = [&](hx::Vec2 p) {
    const hx::Vec2 f = p / screen;
    return std::to_string(f.x) + " " + std::to_string(f.y);
  };
  constexpr int kSteps = 40;  // slow enough that nothing coasts on after the lift
  std::string script = "down " + std::to_string(kFinger) + " " + at(from) + "\n";
  for (int i = 1; i <= kSteps; ++i)
    script += "wait 1\nmove " + std::to_string(kFinger) + " " + at(from + (to - from) * (float(i) / kSteps)) + "\n";
  script += "wait 20\nup " + std::to_string(kFinger) + "\n";
  tap_ = std::make_unique<hx::ScriptPlayer>(
      hx::InputScript::Parse(script, "bot"), [screen] { return screen; }, hx::FindScreenTarget);
  tap_->SetGestureFinger(kFinger);
  pressed_.push_back("swipe");
  return true;
}

void BotHand::Drain(std::vector<hx::InputEvent>& out) {
  if (tap_) tap_->Drain(out);
}

}  // namespace hexpress
