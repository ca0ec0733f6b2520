// AirportCitySlot: filling a city slot and flying there.
#include "game/ui/AirportCitySlot.h"

#include "engine/core/Log.h"
#include "game/core/ApplicationContext.h"
#include "game/ui/PopupWindowBase.h"

namespace hexpress {

// Fills a slot from a city model and keeps the city and popup for OnClick, which hands the city to
// the controller before hiding the popup.
void AirportCitySlot::SetCity(const CityModel* city, PopupWindowBase* popup) {
  _city = city;
  _popup = popup;
  const bool soon = city && city->GetIsComingSoon();
  if (city && city->Config()) {
    gameObject().SetName("Slot " + city->GetID());
    if (_picture) _picture->sprite = city->Config()->picture;
    if (_nameText) _nameText->text = city->Config()->title.empty() ? city->GetID() : city->Config()->title;
  }
  // Outside the record check, so a slot without a city hides its badge too; its button stays
  // interactable, but OnClick ignores the tap.
  if (_comingSoonBadge) _comingSoonBadge->SetActive(soon);
  if (soon) {
    if (_picture) _picture->color = _greyColor;
    if (_nameText) _nameText->color = _greyColor;
  }
  if (_button) {
    _button->interactable = !soon;
    Listen(_button->onClick, &AirportCitySlot::OnClick);
  }
}

void AirportCitySlot::OnClick() {
  if (!_city || _city->GetIsComingSoon()) return;
  ApplicationContext* ctx = app();
  GameController* controller = ctx ? ctx->controller.Get() : nullptr;
  // Without a controller the popup stays open, since it is hidden only after the city change has
  // been requested.
  if (!controller) return;
  hx::Log("AirportCitySlot. Flying to " + _city->GetID() + ".");
  controller->ChangeCurrentCity(*_city);
  if (PopupWindowBase* popup = _popup.Get()) popup->HideWindow();
}

}  // namespace hexpress
