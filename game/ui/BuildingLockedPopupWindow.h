// BuildingLockedPopupWindow: the shop counter of a locked building. It slides in showing the
// building's ID and a cash button reading "Unlock" over the cash icon and the price, enabled
// while the cash covers the price. Pressing it commits the purchase: the popup slides away,
// and only when it is gone is the price charged, the licence counted and the building
// unlocked, as one stored change. Closing it, or the courier walking out, slides it away
// without a purchase unless the button was already pressed.
//
// The purchase checks again at the end of the slide: a building bought meanwhile (another
// popup for it) is not bought twice, cash that fell below the price buys nothing, and a
// price the balance cannot make (broken balance data) never makes the building free.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Label.h"
#include "engine/ui/SpriteSet.h"  // Label declares a SpriteSet field; the type must be complete
#include "game/core/ModelRef.h"
#include "game/economy/CurrencyButton.h"
#include "game/ui/PopupWindowBase.h"

namespace hexpress {

class BuildingModel;
class CurrencyModel;

class BuildingLockedPopupWindow : public PopupWindowBase {
  HX_TYPE(BuildingLockedPopupWindow, PopupWindowBase)

 public:
  // The building offered; its ID goes on the name label. Set right after creation.
  void SetBuildingModel(ModelRef<BuildingModel> model);
  BuildingModel* GetBuildingModel() const { return _model.Get(); }

  void OnShow() override;
  void PlayShowAnimation() override;
  void PlayHideAnimation() override;
  void OnHideAnimationComplete() override;

  // The price of the next building; none when the balance data cannot make one.
  std::optional<uint64_t> GetBuildingUnlockCost() const;
  void CurrencyButtonInteraction();
  void CurrencyButtonText();
  void OnCurrencyChange(uint64_t prevValue, uint64_t value);
  void OnClickCurrencyButton();
  bool IsTransaction() const { return _isTransaction; }
  CashButton* GetCurrencyButton() const { return _currencyButton.Get(); }

  static void Describe(auto& t) {
    PopupWindowBase::Describe(t);
    t.Field("_nameText", &BuildingLockedPopupWindow::_nameText);
    t.Field("_currencyButton", &BuildingLockedPopupWindow::_currencyButton);
    t.Field("_buildingStatusText", &BuildingLockedPopupWindow::_buildingStatusText);
  }

 private:
  hx::Routine WaitAndHide();
  // Charges the price, counts the licence and unlocks the building, or says why not.
  void CompletePurchase();
  hx::Button* UnlockButton() const;

  hx::Ref<hx::Label> _nameText;
  bool _isTransaction = false;
  hx::Ref<CashButton> _currencyButton;
  hx::Ref<hx::Label> _buildingStatusText;
  ModelRef<BuildingModel> _model;
  ModelRef<CurrencyModel> _cash;  // the cash whose changes this popup follows while shown
};

}  // namespace hexpress
