// VehicleView: attaching and the skin.
#include "game/equipment/VehicleView.h"

#include "engine/core/Api.h"
#include "engine/core/Log.h"
#include "game/equipment/NodeAttachment.h"

namespace hexpress {

// Puts a vehicle on a node in a fixed order: record, parent, local pose, then skin, so the skin is
// created under an object already in place.
void VehicleView::SetModel(const VehicleModel& vehicleModel, hx::Transform* nodeForWeapon) {
  if (&vehicleModel != &model) model.SetConfig(vehicleModel.Config());
  Parent(nodeForWeapon);
  ResetTransform();
  UpdateView(model);
}

void VehicleView::Parent(hx::Transform* nodeForWeapon) { ParentToNode(transform(), nodeForWeapon); }

void VehicleView::ResetTransform() { ResetOntoNode(transform()); }

void VehicleView::UpdateView(const VehicleModel& vehicleModel) {
  const VehicleConfig* config = vehicleModel.Config();
  if (!config) return;
  // Reached only with a record; without one the old skin stays. The old skin goes before its
  // successor is made, so a failed creation leaves none.
  if (hx::GameObject* old = skin.Get()) hx::Destroy(old);
  skin = hx::Instantiate(config->skin, &transform(), false);
  if (!skin) hx::LogError("VehicleView. " + config->ID + " has no skin template.");
}

}  // namespace hexpress
