// PlayerView: the courier the player steers. Its trigger volume is where every pickup and
// delivery starts: walking into a sender takes the waiting parcel (it flies over), walking
// into a receiver of the carried kind throws the parcel there, touching a currency piece
// collects it. It takes and drops its parcel when the game controller announces it,
// re-dresses when its record changes (a rented courier), announces the nodes where a
// weapon and a vehicle go, and reloads the game when it dies.
#pragma once

#include "engine/core/Event.h"
#include "game/core/CityModel.h"
#include "game/units/UnitView.h"

namespace hx {
class Collider;
}

namespace hexpress {

class PlayerView : public UnitView {
  HX_TYPE(PlayerView, UnitView)

 public:
  hx::Event<hx::Transform*> ON_NODE_FOR_WEAPON_CREATED;
  hx::Event<hx::Transform*> ON_NODE_FOR_VEHICLE_CREATED;

  void OnPlayerGetParcel(const ParcelConfig* parcelConfig);
  void OnPlayerLostParcel(const ParcelConfig* parcelConfig);
  bool PlayerHasParcel() const { return parcelModel.Config() != nullptr; }
  // Has the game controller announce the loss of a carried parcel; nothing when empty-handed.
  void OnPlayerLostParcelFireEvent();
  // A new courier record (a boost): new skin, and a carried parcel is dropped.
  void CurrentPlayerChenged(const UnitConfig* _newPlayerConfig);
  void CurrentCityChenged(CityModel& _cityModel);
  // The skin's body node, or nullptr without skin settings.
  hx::Transform* GetBody() const;

  void OnDied(UnitModel& unitModel) override;
  void SetRotation() override;
  void DoAnimations() override;
  hx::Transform* GetWeaponNode() override;
  hx::Transform* GetVehicleNode() override;
  void AddRigidBody() override {}  // the courier's object brings its own body and trigger volume

  // The three checks of a contact, in their order: collect, deliver, pick up.
  void OnTriggerEnter(hx::Collider& other) override;
  void HandleContact(hx::GameObject& other);

  void Start() override;

 private:
};

}  // namespace hexpress
