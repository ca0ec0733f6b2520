// AirportCitySlot: one city in the airport popup, its picture and name. Tapping a playable
// city changes the current city and closes the popup; a city still to come is shown greyed
// with its badge and does not react.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/SpriteSet.h"  // Label declares a SpriteSet field; the type must be complete
#include "game/core/CityModel.h"
#include "game/core/GameElement.h"

namespace hexpress {

class PopupWindowBase;

class AirportCitySlot : public GameElement {
  HX_TYPE(AirportCitySlot, GameElement)

 public:
  // The city shown (one of the game model's city models, which live as long as the scene)
  // and the popup that closes once it is chosen.
  void SetCity(const CityModel* city, PopupWindowBase* popup);
  const CityModel* GetCity() const { return _city; }
  void OnClick();

  static void Describe(auto& t) {
    t.Field("_button", &AirportCitySlot::_button);
    t.Field("_picture", &AirportCitySlot::_picture);
    t.Field("_nameText", &AirportCitySlot::_nameText);
    t.Field("_comingSoonBadge", &AirportCitySlot::_comingSoonBadge);
    t.Field("_greyColor", &AirportCitySlot::_greyColor);
  }

 private:
  hx::Ref<hx::Button> _button;
  hx::Ref<hx::Image> _picture;
  hx::Ref<hx::Label> _nameText;
  hx::Ref<hx::GameObject> _comingSoonBadge;
  hx::Color _greyColor{0.55f, 0.55f, 0.58f, 1};  // the tint of a city still to come
  const CityModel* _city = nullptr;
  hx::Ref<PopupWindowBase> _popup;
};

}  // namespace hexpress
