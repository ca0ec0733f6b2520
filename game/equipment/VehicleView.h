// VehicleView: the vehicle on the courier's vehicle node. It only attaches and shows the
// skin of its vehicle record; it changes no speed, and the rolling of the gear inside the
// skin is the unit animation's, once the gear is listed there (CourierEquipment does that).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/core/GameElement.h"
#include "game/core/VehicleModel.h"

namespace hexpress {

class VehicleView : public GameElement {
  HX_TYPE(VehicleView, GameElement)

 public:
  hx::Ref<hx::GameObject> skin;  // the current vehicle skin, a child of this object
  VehicleModel model;            // the record shown

  // Takes the given model's record, puts the vehicle exactly on the node and shows the skin.
  void SetModel(const VehicleModel& vehicleModel, hx::Transform* nodeForWeapon);
  // Makes the vehicle a child of the node, keeping its world pose for now.
  void Parent(hx::Transform* nodeForWeapon);
  // Zero local position and rotation, unit scale: the vehicle sits exactly on its node.
  void ResetTransform();
  // Replaces the skin with the given model's record's; nothing for a model without a record.
  void UpdateView(const VehicleModel& vehicleModel);

  static void Describe(auto& t) {
    t.Field("skin", &VehicleView::skin);
    t.Field("model", &VehicleView::model);
  }
};

}  // namespace hexpress
