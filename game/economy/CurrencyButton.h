// CurrencyButton: a buy button whose label shows an action word, a currency icon and a
// price. CashButton and GemButton bind it to their currency each time they are enabled, so
// a popup holding one finds the currency set by its own first frame.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/SpriteSet.h"  // Label declares a SpriteSet field; the type must be complete
#include "game/core/CurrencyModel.h"
#include "game/core/GameElement.h"
#include "game/core/ModelRef.h"

namespace hexpress {

class CurrencyButton : public GameElement {
  HX_TYPE(CurrencyButton, GameElement)

 public:
  // The currency the button spends; empty until bound, and once the game model is gone.
  CurrencyModel* GetCurrencyModel() const { return currencyModel.Get(); }
  const ModelRef<CurrencyModel>& GetCurrencyModelRef() const { return currencyModel; }
  // The clickable part, for listeners of its clicks.
  hx::Button* GetButton() const { return _button.Get(); }
  void SetCurrencyModel(ModelRef<CurrencyModel> model) { currencyModel = model; }

  std::string GetTextSprite(int32_t spriteID) const;
  // Makes the button clickable or not; nothing without a button.
  void SetButtonInteraction(bool status);
  void SetButtonIconText(int32_t spriteID);
  void SetButtonText(std::string_view textAction);
  void SetButtonText(std::string_view textSprite, std::string_view textCost);
  void SetButtonText(std::string_view textAction, std::string_view textSprite, std::string_view textCost);
  std::string GetNewLine() const { return "\n"; }
  // Shows or hides the button's object when that differs from what is shown now.
  void SetButtonVisibility(bool visibility);
  // The pulse of the ButtonAnimation on the button's own object.
  void PlayPulsAnimation();

  void OnEnable() override;

  static void Describe(auto& t) {
    t.Field("_button", &CurrencyButton::_button);
    t.Field("_buttonText", &CurrencyButton::_buttonText);
  }

 protected:
  ModelRef<CurrencyModel> currencyModel;

 private:
  void SetLabel(std::string text);

  hx::Ref<hx::Button> _button;
  hx::Ref<hx::Label> _buttonText;
};

// A buy button that spends cash.
class CashButton : public CurrencyButton {
  HX_TYPE(CashButton, CurrencyButton)

 public:
  void OnEnable() override;
};

// A buy button that spends gems.
class GemButton : public CurrencyButton {
  HX_TYPE(GemButton, CurrencyButton)

 public:
  void OnEnable() override;
};

}  // namespace hexpress
