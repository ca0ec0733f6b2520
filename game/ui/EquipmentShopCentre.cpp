// EquipmentShopCentre: forwarding the centre trigger's contacts to the shop.
#include "game/ui/EquipmentShopCentre.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ui/EquipmentShopPopupWindow.h"

namespace hexpress {

// Finds the owning shop once on waking and relays each figure that enters the trigger to it; a
// missing shop is logged as an error.
void EquipmentShopCentre::Awake() {
  _shop = GetComponentInParent<EquipmentShopPopupWindow>();
  if (!_shop) hx::LogError("EquipmentShopCentre. " + name() + " is not inside an equipment shop.");
}

void EquipmentShopCentre::OnTriggerEnter(hx::Collider& other) {
  // With no shop found, the contact is simply dropped.
  if (EquipmentShopPopupWindow* shop = _shop.Get()) shop->OnCentreEntered(other);
}

}  // namespace hexpress
