// CheatPopupWindow: the testers' hidden panel, opened by three fingers held for 3 seconds
// while the settings allow it (the shipped scene does not; --cheats does). Its five buttons:
// hide or show the HUD objects listed for it, add 100 cash, add 1 gem, change the ground's
// texture, and wipe every stored value and start the scene again as a fresh install.
//
// The wipe happens twice: at the press, and again between the old scene and the new one,
// because the old scene still writes on its way out (pieces in flight are credited as it
// goes) and none of that may survive into the fresh start.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/economy/CurrencyButton.h"
#include "game/ui/PopupWindowBase.h"

namespace hexpress {

class CheatPopupWindow : public PopupWindowBase {
  HX_TYPE(CheatPopupWindow, PopupWindowBase)

 public:
  static constexpr uint64_t kCashPerPress = 100;
  static constexpr uint64_t kGemsPerPress = 1;

  void OnShow() override;
  void PlayShowAnimation() override;
  void PlayHideAnimation() override;

  void OnUiVisibilityButton();
  void OnAddCashButton();
  void OnAddGemsButton();
  void ChangeGroundButtonClick();
  void OnDelReloadButtonClick();
  // Loads the scene again; everything not stored starts afresh.
  void ReLoadScene();

  static void Describe(auto& t) {
    PopupWindowBase::Describe(t);
    t.Field("_uiVisibilityButton", &CheatPopupWindow::_uiVisibilityButton);
    t.Field("_addCashButton", &CheatPopupWindow::_addCashButton);
    t.Field("_addGemsButton", &CheatPopupWindow::_addGemsButton);
    t.Field("_changeGroundButton", &CheatPopupWindow::_changeGroundButton);
    t.Field("_delReloadButton", &CheatPopupWindow::_delReloadButton);
  }

 private:
  void Add(CurrencyButton* button, uint64_t value);

  hx::Ref<hx::Button> _uiVisibilityButton;
  hx::Ref<CashButton> _addCashButton;
  hx::Ref<GemButton> _addGemsButton;
  hx::Ref<hx::Button> _changeGroundButton;
  hx::Ref<hx::Button> _delReloadButton;
};

}  // namespace hexpress
