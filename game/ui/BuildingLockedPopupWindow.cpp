// BuildingLockedPopupWindow: the purchase popup's wiring, button state, slide and purchase.
#include "game/ui/BuildingLockedPopupWindow.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/storage/Settings.h"
#include "game/city/BuildingModel.h"
#include "game/core/ApplicationContext.h"
#include "game/core/BalanceModel.h"
#include "game/core/BalanceRules.h"
#include "game/core/CurrencyModel.h"
#include "game/economy/TextFormats.h"

namespace hexpress {
namespace {
// Shows the price of a locked building and carries a purchase from the button press to the end of
// the hide animation. OnShow wires the buttons and follows the cash amount, so each change
// refreshes the button's state and text. A press only raises _isTransaction and asks for the popup
// to hide; OnHideAnimationComplete then consumes the flag and calls CompletePurchase. The button
// state, the price text and the purchase each ask GetBuildingUnlockCost anew, so no price is
// stored in between.
constexpr const char* kUnlock = "Unlock";
constexpr const char* kNoPrice = "-";
}  // namespace

void BuildingLockedPopupWindow::SetBuildingModel(ModelRef<BuildingModel> model) {
  _model = model;
  if (_nameText) _nameText->text = _model ? _model->GetID() : std::string();
}

hx::Button* BuildingLockedPopupWindow::UnlockButton() const {
  return _currencyButton ? _currencyButton->GetButton() : nullptr;
}

void BuildingLockedPopupWindow::OnShow() {
  PopupWindowBase::OnShow();
  if (hx::Button* close = closeButton.Get()) ListenWhileShown(close->onClick, &PopupWindowBase::HideWindow);
  if (hx::Button* unlock = UnlockButton()) {
    ListenWhileShown(unlock->onClick, &BuildingLockedPopupWindow::OnClickCurrencyButton);
  } else {
    hx::LogError("BuildingLockedPopupWindow. " + name() + " has no unlock button.");
  }
  // A missing cost is only logged. The popup still opens, with its button disabled and "-" in
  // place of the price.
  if (!GetBuildingUnlockCost())
    hx::LogError("BuildingLockedPopupWindow. The unlock cost is out of range; " +
                 (_model ? _model->GetID() : std::string("the building")) + " cannot be bought.");
  CurrencyButtonInteraction();
  CurrencyButtonText();
  if (_currencyButton) _cash = _currencyButton->GetCurrencyModelRef();
  // Without a cash model nothing is followed, and the button keeps the state it was given just
  // above.
  if (CurrencyModel* cash = _cash.Get())
    ListenWhileShown(cash->ON_AMOUNT_CHANGE, &BuildingLockedPopupWindow::OnCurrencyChange);
}

// A missing context or game model gives no cost, so callers treat it just like a price that cannot
// be made.
std::optional<uint64_t> BuildingLockedPopupWindow::GetBuildingUnlockCost() const {
  ApplicationContext* ctx = app();
  GameModel* model = ctx ? ctx->model.Get() : nullptr;
  if (!model) return std::nullopt;
  return model->balanceModel.FindBuildingUnlockCost(_model ? _model->Config() : nullptr);
}

void BuildingLockedPopupWindow::CurrencyButtonInteraction() {
  if (!_currencyButton) return;
  const CurrencyModel* cash = _currencyButton->GetCurrencyModel();
  const std::optional<uint64_t> cost = GetBuildingUnlockCost();
  // The test on cost asks whether a price exists, not whether it is above zero, so a price of 0
  // still counts as a price. Missing cash disables the button.
  _currencyButton->SetButtonInteraction(cash && cost && cash->CanBuyWithCurrency(*cost));
}

void BuildingLockedPopupWindow::CurrencyButtonText() {
  if (!_currencyButton) return;
  const CurrencyModel* cash = _currencyButton->GetCurrencyModel();
  const std::optional<uint64_t> cost = GetBuildingUnlockCost();
  _currencyButton->SetButtonText(kUnlock, _currencyButton->GetTextSprite(cash ? cash->GetSpriteID() : 0),
                                 cost ? UlongToString(*cost, "") : std::string(kNoPrice));
}

// The event's values are ignored because both refreshes read the amount from the currency model
// themselves.
void BuildingLockedPopupWindow::OnCurrencyChange(uint64_t /*prevValue*/, uint64_t /*value*/) {
  CurrencyButtonInteraction();
  CurrencyButtonText();
}

void BuildingLockedPopupWindow::OnClickCurrencyButton() {
  // The flag is raised before the hide begins, since the end of the hide is where it is read.
  // Pressing again during the slide leaves it true and adds no second purchase.
  _isTransaction = true;
  StartRoutine(WaitAndHide());
}

hx::Routine BuildingLockedPopupWindow::WaitAndHide() {
  // Waiting for the end of the frame keeps the hide out of the button's own click handling.
  co_await hx::EndOfFrame();
  HideWindow();
}

void BuildingLockedPopupWindow::PlayShowAnimation() {
  hx::Log("show");
  PlaySlideShowAnimation(popup_animations::kBuildingLocked);
}

void BuildingLockedPopupWindow::PlayHideAnimation() {
  hx::Log("hide");
  PlaySlideHideAnimation(popup_animations::kBuildingLocked);
}

void BuildingLockedPopupWindow::OnHideAnimationComplete() {
  PopupWindowBase::OnHideAnimationComplete();
  if (!_isTransaction) return;
  _isTransaction = false;  // one press buys once, whatever ends the popup
  CompletePurchase();
}

void BuildingLockedPopupWindow::CompletePurchase() {
  BuildingModel* building = _model.Get();
  ApplicationContext* ctx = app();
  GameModel* game = ctx ? ctx->model.Get() : nullptr;
  GameController* controller = ctx ? ctx->controller.Get() : nullptr;
  BalanceRules* balance = controller ? controller->balanceController.Get() : nullptr;
  CurrencyModel* cash = _currencyButton ? _currencyButton->GetCurrencyModel() : nullptr;
  // Everything the purchase touches is checked before anything changes, so a missing piece leaves
  // the cash, the licence count and the building as they were.
  if (!building || !building->Config() || !game || !balance || !cash) {
    hx::LogError("BuildingLockedPopupWindow. Nothing bought: the building, the balance or the cash is missing.");
    return;
  }
  const std::string& id = building->GetID();
  if (building->GetIsAvailable()) {
    hx::Log("BuildingLockedPopupWindow. " + id + " is already unlocked; nothing bought.");
    return;
  }
  // The price is asked for again because it may have moved since the press, and it is held in a
  // local before the licence is counted.
  const std::optional<uint64_t> cost = GetBuildingUnlockCost();
  if (!cost) return;  // reported when the popup showed
  if (!cash->CanBuyWithCurrency(*cost)) {
    hx::Log("BuildingLockedPopupWindow. Not enough cash for " + id + ": " + std::to_string(cash->Amount()) + " of " +
            std::to_string(*cost) + "; nothing bought.");
    return;
  }
  // The charge, the licence and the building's state reach the store together or not at all.
  hx::Settings::Transaction purchase(hx::Settings::Get());
  // These three calls must stay within the lifetime of `purchase`, which ends with the function.
  // All the early returns lie above it, so a refused purchase opens no transaction.
  balance->MinusCurrency(*cash, *cost);
  game->balanceModel.SetBuildingUnlockedNumber();
  building->SetBeckomeUnlocked();
}

}  // namespace hexpress
