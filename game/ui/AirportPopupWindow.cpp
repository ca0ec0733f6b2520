// AirportPopupWindow: the title, the city slots and the scale animations.
#include "game/ui/AirportPopupWindow.h"

#include <string>

#include "engine/core/Api.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/core/ApplicationContext.h"
#include "game/ui/AirportCitySlot.h"
#include "game/ui/PopupAnimations.h"

namespace hexpress {
namespace {
constexpr const char* kCityText = "some city";
constexpr const char* kBuildingText = "some building";
}  // namespace

void AirportPopupWindow::OnShow() {
  PopupWindowBase::OnShow();
  if (hx::Button* close = _closeButton.Get()) ListenWhileShown(close->onClick, &PopupWindowBase::HideWindow);
  SetBuildingNameText();
  ApplicationContext* ctx = app();
  if (GameModel* model = ctx ? ctx->model.Get() : nullptr) CreateSlots(model->cityModels);
}

void AirportPopupWindow::SetBuildingNameText() {
  if (_nameText) _nameText->text = std::string(kCityText) + " " + kBuildingText;
}

void AirportPopupWindow::CreateSlots(std::vector<CityModel>& cityModels) {
  ApplicationContext* ctx = app();
  GameModel* model = ctx ? ctx->model.Get() : nullptr;
  if (!model) return;
  // A current city without a record (no stored city matched and no default) would compare
  // an empty ID; every city is listed then, and none is left out by mistake.
  const CityModel& current = model->currentCityModel;
  if (!current.Config()) hx::LogError("AirportPopupWindow. The current city has no record; every city is listed.");
  if (!_parameterCity || !_spawnRoot) {
    hx::LogError("AirportPopupWindow. " + name() + " has no slot template or slot parent.");
    return;
  }
  for (const CityModel& city : cityModels) {
    if (!city.Config()) continue;
    if (current.Config() && city.GetID() == current.GetID()) continue;
    hx::GameObject* slot = hx::Instantiate(_parameterCity, &_spawnRoot->transform(), false);
    if (!slot) continue;
    if (auto* view = slot->GetComponent<AirportCitySlot>()) view->SetCity(&city, this);
  }
}

void AirportPopupWindow::PlayShowAnimation() { PlayScaleShowAnimation(popup_animations::kAirport); }

void AirportPopupWindow::PlayHideAnimation() { PlayScaleHideAnimation(popup_animations::kAirport); }

}  // namespace hexpress
