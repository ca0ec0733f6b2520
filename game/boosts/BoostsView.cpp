// BoostsView: the HUD's boost area follows the boosts controller and the tutorial.
#include "game/boosts/BoostsView.h"

#include "engine/core/Log.h"
#include "game/boosts/BoostsController.h"
#include "game/core/ApplicationContext.h"
#include "game/core/HudRecords.h"
#include "game/economy/TextFormats.h"

namespace hexpress {

// Start subscribes to the boost and tutorial events, and the handlers switch HUD objects on or
// off. The controller and HUD are looked up on each call rather than kept, so every handler copes
// with either being absent. A boosts controller of another type reads as null through the cast.
BoostsController* BoostsView::Controller() const {
  ApplicationContext* ctx = app();
  if (!ctx || !ctx->controller) return nullptr;
  return dynamic_cast<BoostsController*>(ctx->controller->boostsController.Get());
}

BoostsHud* BoostsView::Hud() const {
  ApplicationContext* ctx = app();
  return ctx && ctx->view ? ctx->view->boostsHud.Get() : nullptr;
}

void BoostsView::Start() {
  BoostsController* boosts = Controller();
  ApplicationContext* ctx = app();
  if (!boosts || !ctx || !ctx->controller || !Hud()) {
    hx::LogWarning("BoostsView: no boosts controller or boost HUD in the scene");
    return;
  }
  Listen(boosts->ON_BOOST_TIME_LEFT_CHANGED, &BoostsView::OnBoostTimeLeftChanged);
  Listen(boosts->ON_BOOST, &BoostsView::OnBoost);
  Listen(ctx->controller->ON_TUTORIAL_CHANGED, &BoostsView::OnTutotialChanged);
  // Events report only later changes, so the present state is applied once by hand.
  OnTutotialChanged(ctx->controller->IsTutorial());
  OnBoost(boosts->isBoostNow);
}

void BoostsView::OnTutotialChanged(bool _isTutorial) {
  BoostsHud* hud = Hud();
  if (hud && hud->boostHolder) hud->boostHolder->SetActive(!_isTutorial);
  BoostsController* boosts = Controller();
  // Reapplies the boost state along with the holder; without a controller it counts as no boost.
  OnBoost(boosts && boosts->isBoostNow);
}

void BoostsView::OnBoost(bool _status) {
  BoostsHud* hud = Hud();
  if (!hud) return;
  if (hud->boostInfoHolder) hud->boostInfoHolder->SetActive(_status);
  if (hud->barBoostTimeLeft) hud->barBoostTimeLeft->gameObject().SetActive(_status);
}

// With 30 of 120 seconds left the bar is filled to 0.25.
void BoostsView::OnBoostTimeLeftChanged(float _value, float _duration) {
  BoostsHud* hud = Hud();
  if (!hud) return;
  if (hud->boostTimeLeftText) hud->boostTimeLeftText->text = SecondsToMinutes(_value);  // short: no allocation
  // A zero-length bar (0/0) would be NaN; it reads as empty.
  if (hud->barBoostTimeLeft) hud->barBoostTimeLeft->SetFillAmount(_duration > 0 ? _value / _duration : 0.0f);
}

}  // namespace hexpress
