// UnitSkinSettings: sits on the root of every unit skin template and names the skin's
// attachment nodes, so that views and animations never search a body by node names.
// The table is set by scene data and written in code only through the setters, which tell
// whoever keeps the nodes' addresses (the body animation does, see hx::Watch).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Watch.h"

namespace hexpress {

class UnitSkinSettings : public hx::Component {
  HX_TYPE(UnitSkinSettings, hx::Component)

 public:
  hx::Transform* GetBodyNode() const { return bodyNode.Get(); }
  hx::Transform* GetBodyAnimationNode() const { return bodyAnimationNode.Get(); }
  hx::Transform* GetWeaponNode() const { return weaponNode.Get(); }
  hx::Transform* GetParcelNode() const { return parcelNode.Get(); }
  hx::Transform* GetVehicleNode() const { return vehicleNode.Get(); }
  hx::Transform* GetRightHandNode() const { return rightHandNode.Get(); }
  hx::Transform* GetLeftHandNode() const { return leftHandNode.Get(); }

  void SetBodyNode(hx::Transform* node) { Set(bodyNode, node); }
  void SetBodyAnimationNode(hx::Transform* node) { Set(bodyAnimationNode, node); }
  void SetWeaponNode(hx::Transform* node) { Set(weaponNode, node); }
  void SetParcelNode(hx::Transform* node) { Set(parcelNode, node); }
  void SetVehicleNode(hx::Transform* node) { Set(vehicleNode, node); }
  void SetRightHandNode(hx::Transform* node) { Set(rightHandNode, node); }
  void SetLeftHandNode(hx::Transform* node) { Set(leftHandNode, node); }

  static void Describe(auto& t) {
    t.Field("bodyNode", &UnitSkinSettings::bodyNode);
    t.Field("bodyAnimationNode", &UnitSkinSettings::bodyAnimationNode);
    t.Field("weaponNode", &UnitSkinSettings::weaponNode);
    t.Field("parcelNode", &UnitSkinSettings::parcelNode);
    t.Field("vehicleNode", &UnitSkinSettings::vehicleNode);
    t.Field("rightHandNode", &UnitSkinSettings::rightHandNode);
    t.Field("leftHandNode", &UnitSkinSettings::leftHandNode);
  }

 private:
  void Set(hx::Ref<hx::Transform>& field, hx::Transform* node) {
    field = node;
    hx::Watch::Notify(*this);
  }

  hx::Ref<hx::Transform> bodyNode;           // turns to the walking direction
  hx::Ref<hx::Transform> bodyAnimationNode;  // moved by the procedural body animation
  hx::Ref<hx::Transform> weaponNode;
  hx::Ref<hx::Transform> parcelNode;  // a carried parcel sits here; thrown parcels start and land here
  hx::Ref<hx::Transform> vehicleNode;
  hx::Ref<hx::Transform> rightHandNode;
  hx::Ref<hx::Transform> leftHandNode;
};

}  // namespace hexpress
