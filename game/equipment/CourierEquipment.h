// CourierEquipment: puts the game view's weapon and vehicle on the courier. It sits beside
// the game view and listens to the courier's node announcements: each time the courier's
// body is (re)built (at start, on a rent, at a boost's end) the weapon view and the vehicle
// view move to the new body's nodes at once, so they are re-parented before the old body
// goes at the end of the frame. Which vehicle a courier rides comes from `rides` (a courier
// not listed there walks); the vehicle's gear is listed in the courier's body animation so
// that its wheels turn while the courier walks. A changed weapon or vehicle record is put
// on at once too.
//
// It also says when the courier may attack: every physics step in which an enemy chasing
// the courier is within the weapon's range of fire, the courier's attack signal is raised
// (the weapon's own rate of fire decides whether a volley leaves).
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/core/GameElement.h"
#include "game/core/VehicleModel.h"
#include "game/core/WeaponModel.h"
#include "game/equipment/CourierRidesConfig.h"
#include "game/equipment/VehicleAnimation.h"
#include "game/equipment/VehicleView.h"
#include "game/equipment/WeaponView.h"

namespace hexpress {

class EnemyView;
class GameView;
class PlayerView;

class CourierEquipment : public GameElement {
  HX_TYPE(CourierEquipment, GameElement)

 public:
  // Which courier rides which vehicle. Empty: the game view's vehicle model stays as the
  // scene data set it, for every courier.
  const CourierRidesConfig* rides = nullptr;

  static void Describe(auto& t) { t.Field("rides", &CourierEquipment::rides); }

  WeaponView* GetWeaponView() const { return _weaponView.Get(); }
  VehicleView* GetVehicleView() const { return _vehicleView.Get(); }

  void OnNodeForWeaponCreated(hx::Transform* node);
  void OnNodeForVehicleCreated(hx::Transform* node);
  void OnWeaponModelChange(WeaponModel& model);
  void OnVehicleModelChange(VehicleModel& model);
  // Whether an enemy chasing the courier is within the weapon's range of fire now.
  bool EnemyInRange() const;

  void Start() override;
  void FixedUpdate() override;

 private:
  void AttachWeapon();
  void AttachVehicle();
  // Lists the vehicle skin's gear in the courier's body animation, in place of earlier gear.
  void ListGear();
  GameView* View() const;
  PlayerView* Courier() const;

  hx::Ref<hx::Transform> _weaponNode;
  hx::Ref<hx::Transform> _vehicleNode;
  hx::Ref<WeaponView> _weaponView;
  hx::Ref<VehicleView> _vehicleView;
  std::vector<hx::Ref<VehicleAnimation>> _listedGear;
  std::vector<VehicleAnimation*> _gearScratch;
  bool _choosingRide = false;
  // The enemy last found in range, asked first: a crowd closing in stays in range for many
  // steps, and the answer then costs one enemy instead of a walk through the crowd.
  mutable hx::Ref<EnemyView> _lastInRange;
};

}  // namespace hexpress
