// AirportPopupWindow: opened when the courier walks into the airport. It grows in, reads
// "some city some building" on its title, and lists every city but the current one, one slot
// each from the slot template, in the order of the city models. A slot flies the courier to
// its city (AirportCitySlot); its own close button shrinks it away. The list is built once,
// when it shows.
#pragma once

#include <vector>

#include "engine/core/Record.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteSet.h"  // Label declares a SpriteSet field; the type must be complete
#include "game/core/CityModel.h"
#include "game/ui/PopupWindowBase.h"

namespace hexpress {

class AirportPopupWindow : public PopupWindowBase {
  HX_TYPE(AirportPopupWindow, PopupWindowBase)

 public:
  void OnShow() override;
  void PlayShowAnimation() override;
  void PlayHideAnimation() override;

  void SetBuildingNameText();
  // One slot per city whose ID differs from the current city's, in list order.
  void CreateSlots(std::vector<CityModel>& cityModels);

  static void Describe(auto& t) {
    PopupWindowBase::Describe(t);
    t.Field("_nameText", &AirportPopupWindow::_nameText);
    t.Field("_closeButton", &AirportPopupWindow::_closeButton);
    t.Field("_parameterCity", &AirportPopupWindow::_parameterCity);
    t.Field("_spawnRoot", &AirportPopupWindow::_spawnRoot);
  }

 private:
  hx::Ref<hx::Label> _nameText;
  hx::Ref<hx::Button> _closeButton;
  const hx::Template* _parameterCity = nullptr;
  hx::Ref<hx::RectTransform> _spawnRoot;
};

}  // namespace hexpress
