// AirportView: the airport popup on walking in, and the airport's radar icon.
#include "game/city/AirportView.h"

#include "engine/core/Api.h"
#include "engine/core/Log.h"
#include "game/core/ApplicationContext.h"
#include "game/economy/TextFormats.h"
#include "game/units/HudRadarIcon.h"
#include "game/units/UnitPartners.h"

namespace hexpress {

RadarIconControl* AirportView::RadarIcon() const { return Partner<RadarIconControl>(uiParcelIconSettings.Get()); }

void AirportView::SetBuilding() {
  BuildingView::SetBuilding();
  InstantiateUIRadarIcon();
}

void AirportView::InstantiateUIRadarIcon() {
  GameController* controller = Controller();
  if ((controller && controller->IsTutorial()) || _uiAirportRadar) return;
  // An airport without a record has no sprite to show; SetBuilding has said so.
  if (!model.Config()) return;
  HudRadarIcon icon = MakeHudRadarIcon(app(), transform(), InlineSpriteTag(model.GetSpriteID()), "AirportView");
  _uiAirportRadar = icon.object;
  uiParcelIconSettings = icon.settings;
  if (!icon.control()) return;
  UIRadarVisibility(isActiveAndEnabled());
}

void AirportView::UIRadarVisibility(bool value) {
  if (RadarIconControl* icon = RadarIcon())
    if (hx::GameObject* vis = icon->GetGlobalVisNode()) vis->SetActive(value);
}

void AirportView::OnEnable() { UIRadarVisibility(true); }

void AirportView::OnDisable() { UIRadarVisibility(false); }

void AirportView::OnDestroy() {
  // The icon lives on the HUD, not under the airport.
  if (hx::GameObject* icon = _uiAirportRadar.Get()) hx::Destroy(icon);
}

void AirportView::OnPlayerEnterBuilding() { FirePopup(); }

void AirportView::FirePopup() {
  GameController* controller = Controller();
  if (PopupWindowOpener* popups = controller ? controller->popupWindowController.Get() : nullptr)
    popups->ShowWindow("airport_popup");
}

}  // namespace hexpress
