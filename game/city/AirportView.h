// AirportView: the airport building. Walking in opens the airport popup at once, whatever
// the building's state, and the airport keeps an off-screen radar icon (its plane sprite)
// pointing at it while its city is the one being played.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/city/BuildingView.h"

namespace hexpress {

class RadarIconControl;

class AirportView : public BuildingView {
  HX_TYPE(AirportView, BuildingView)

 public:
  hx::Ref<hx::GameObject> _uiAirportRadar;      // the radar icon once made
  hx::Ref<hx::Component> uiParcelIconSettings;  // its settings (UIRadarIconSettings)

  void SetBuilding() override;
  void OnPlayerEnterBuilding() override;
  void FirePopup() override;

  // Makes the radar icon from the HUD's template, once, outside the tutorial.
  void InstantiateUIRadarIcon();
  void UIRadarVisibility(bool value);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Describe(auto& t) {
    BuildingView::Describe(t);
    t.Field("_uiAirportRadar", &AirportView::_uiAirportRadar);
  }

 private:
  RadarIconControl* RadarIcon() const;
};

}  // namespace hexpress
