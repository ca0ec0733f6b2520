// CheatPopupWindow: the buttons' wiring and what each press does.
#include "game/ui/CheatPopupWindow.h"

#include <string>

#include "engine/core/Api.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/Settings.h"
#include "game/core/ApplicationContext.h"
#include "game/core/BalanceRules.h"
#include "game/core/ControllerInterfaces.h"

namespace hexpress {

// Wires the panel's buttons for as long as it is shown, and labels the two currency buttons with
// the amounts they add. Each press looks up what it acts on through the application context at
// that moment, so OnShow does not depend on the balance, the HUD or the ground being there. Both
// currency buttons end in Add, while the wipe goes straight to the settings and then reloads the
// scene.
void CheatPopupWindow::OnShow() {
  PopupWindowBase::OnShow();
  if (hx::Button* b = closeButton.Get()) ListenWhileShown(b->onClick, &PopupWindowBase::HideWindow);
  if (hx::Button* b = _uiVisibilityButton.Get()) ListenWhileShown(b->onClick, &CheatPopupWindow::OnUiVisibilityButton);
  if (hx::Button* b = _addCashButton ? _addCashButton->GetButton() : nullptr)
    ListenWhileShown(b->onClick, &CheatPopupWindow::OnAddCashButton);
  if (hx::Button* b = _addGemsButton ? _addGemsButton->GetButton() : nullptr)
    ListenWhileShown(b->onClick, &CheatPopupWindow::OnAddGemsButton);
  if (hx::Button* b = _changeGroundButton.Get())
    ListenWhileShown(b->onClick, &CheatPopupWindow::ChangeGroundButtonClick);
  if (hx::Button* b = _delReloadButton.Get()) ListenWhileShown(b->onClick, &CheatPopupWindow::OnDelReloadButtonClick);
  // The currency buttons took their currencies when they were enabled.
  for (CurrencyButton* button :
       {static_cast<CurrencyButton*>(_addCashButton.Get()), static_cast<CurrencyButton*>(_addGemsButton.Get())}) {
    if (!button) continue;
    const CurrencyModel* model = button->GetCurrencyModel();
    // The loop sees both buttons through their base type, so the amount is chosen by comparing
    // pointers: 100 for the cash button, 1 for the other.
    const uint64_t value = button == _addCashButton.Get() ? kCashPerPress : kGemsPerPress;
    button->SetButtonText(button->GetTextSprite(model ? model->GetSpriteID() : 0), std::to_string(value));
  }
}

void CheatPopupWindow::OnUiVisibilityButton() {
  ApplicationContext* ctx = app();
  GameView* view = ctx ? ctx->view.Get() : nullptr;
  GameHud* hud = view ? view->gameHud.Get() : nullptr;
  if (!hud) return;
  // Each object is flipped on its own, so a mixed set swaps rather than lining up. The test
  // includes the parents: an object under an inactive parent reads as inactive and is switched on,
  // yet stays unseen until its parent is active.
  for (const hx::Ref<hx::GameObject>& go : hud->uiToHide)
    if (go) go->SetActive(!go->activeInHierarchy());
}

// The amount goes through the balance rules rather than straight into the currency model. If
// either is missing, the press is logged and adds nothing.
void CheatPopupWindow::Add(CurrencyButton* button, uint64_t value) {
  ApplicationContext* ctx = app();
  GameController* controller = ctx ? ctx->controller.Get() : nullptr;
  BalanceRules* balance = controller ? controller->balanceController.Get() : nullptr;
  CurrencyModel* model = button ? button->GetCurrencyModel() : nullptr;
  if (!balance || !model) {
    hx::LogError("CheatPopupWindow. No balance or currency; nothing added.");
    return;
  }
  balance->AddCurrency(*model, value);
}

void CheatPopupWindow::OnAddCashButton() { Add(_addCashButton.Get(), kCashPerPress); }
void CheatPopupWindow::OnAddGemsButton() { Add(_addGemsButton.Get(), kGemsPerPress); }

void CheatPopupWindow::ChangeGroundButtonClick() {
  ApplicationContext* ctx = app();
  GameController* controller = ctx ? ctx->controller.Get() : nullptr;
  // The ground is asked for at each press, and a missing controller and a missing ground end in
  // the same error.
  if (GroundTextureSwitch* ground = controller ? controller->Ground() : nullptr) {
    ground->ChangeTexture();
    return;
  }
  hx::LogError("CheatPopupWindow. No ground controller in the scene; the ground stays as it is.");
}

void CheatPopupWindow::OnDelReloadButtonClick() {
  hx::Log("CheatPopupWindow. Every stored value deleted; the scene starts again.");
  hx::Settings::Get().DeleteAll();
  // The callback captures nothing, because this popup belongs to the scene being replaced and must
  // not be needed when the second wipe runs.
  hx::ReloadScene([] { hx::Settings::Get().DeleteAll(); });
}

// Leaves the stored values alone, unlike the button above.
void CheatPopupWindow::ReLoadScene() { hx::ReloadScene(); }

void CheatPopupWindow::PlayShowAnimation() { PlayScaleShowAnimation(popup_animations::kCheat); }
void CheatPopupWindow::PlayHideAnimation() { PlayScaleHideAnimation(popup_animations::kCheat); }

}  // namespace hexpress
