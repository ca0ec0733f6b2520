// EquipmentShopCentre: the equipment shop's centre trigger. It sits on the shop's own trigger
// box (with the kinematic body that lets it meet the slots' bodiless trigger boxes) and hands
// every figure entering it to the shop above it, which makes that courier the candidate.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace hexpress {

class EquipmentShopPopupWindow;

class EquipmentShopCentre : public hx::Component {
  HX_TYPE(EquipmentShopCentre, hx::Component)

 public:
  void Awake() override;
  void OnTriggerEnter(hx::Collider& other) override;

 private:
  hx::Ref<EquipmentShopPopupWindow> _shop;
};

}  // namespace hexpress
