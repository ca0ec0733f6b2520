// CurrencyButton and its cash and gem kinds: label texts, interaction, visibility, pulses.
#include "game/economy/CurrencyButton.h"

#include "engine/core/GameObject.h"
#include "game/core/PulseAnimation.h"
#include "game/economy/BalanceCurrency.h"
#include "game/economy/TextFormats.h"

namespace hexpress {

// Builds the label strings of a buy button and switches its clickability and visibility. The text
// setters all end in SetLabel, which replaces the whole label, so the last call wins. The cash and
// gem kinds look their currency up again on each enable.
std::string CurrencyButton::GetTextSprite(int32_t spriteID) const { return InlineSpriteTag(spriteID); }

void CurrencyButton::SetButtonInteraction(bool status) {
  if (_button) _button->interactable = status;
}

void CurrencyButton::SetLabel(std::string text) {
  if (_buttonText) _buttonText->text = std::move(text);
}

void CurrencyButton::SetButtonIconText(int32_t spriteID) { SetLabel(GetTextSprite(spriteID)); }

void CurrencyButton::SetButtonText(std::string_view textAction) { SetLabel(std::string(textAction)); }

void CurrencyButton::SetButtonText(std::string_view textSprite, std::string_view textCost) {
  SetLabel(std::string(textSprite) + " " + std::string(textCost));
}

void CurrencyButton::SetButtonText(std::string_view textAction, std::string_view textSprite,
                                   std::string_view textCost) {
  // The action stands on the first line; sprite and cost share the second, one space apart.
  SetLabel(std::string(textAction) + GetNewLine() + std::string(textSprite) + " " + std::string(textCost));
}

void CurrencyButton::SetButtonVisibility(bool visibility) {
  // Compares first, so asking for the state already shown makes no SetActive call.
  if (visibility != gameObject().activeInHierarchy()) gameObject().SetActive(visibility);
}

void CurrencyButton::PlayPulsAnimation() {
  // The animation is looked up at each call, and an object without one skips the pulse.
  if (auto* animation = GetComponent<PulseAnimation>()) animation->PlayPulsAnimation();
}

void CurrencyButton::OnEnable() { PlayPulsAnimation(); }

void CashButton::OnEnable() {
  // This override replaces the base OnEnable, so it has to start the pulse itself.
  PlayPulsAnimation();
  currencyModel = BalanceCurrency(app(), &BalanceModel::cashModel);
}

void GemButton::OnEnable() {
  PlayPulsAnimation();
  currencyModel = BalanceCurrency(app(), &BalanceModel::gemModel);
}

}  // namespace hexpress
