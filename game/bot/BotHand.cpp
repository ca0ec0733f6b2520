// Taps through the input-script player and the screen's names.
#include "game/bot/BotHand.h"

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

void BotHand::Drain(std::vector<hx::InputEvent>& out) {
  if (tap_) tap_->Drain(out);
}

}  // namespace hexpress
