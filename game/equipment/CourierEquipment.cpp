// CourierEquipment: following the courier's nodes and the two models, and the attack signal.
#include "game/equipment/CourierEquipment.h"

#include <algorithm>

#include "engine/core/Api.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/ApplicationContext.h"
#include "game/core/Layers.h"
#include "game/equipment/UnitAnimation.h"
#include "game/units/EnemyView.h"
#include "game/units/PlayerView.h"

namespace hexpress {

GameView* CourierEquipment::View() const {
  ApplicationContext* ctx = app();
  return ctx ? ctx->view.Get() : nullptr;
}

PlayerView* CourierEquipment::Courier() const {
  GameView* view = View();
  return view ? view->playerView.Get() : nullptr;
}

void CourierEquipment::Start() {
  // Bullets are for enemies: no other body needs to hear of them, nor they of each other.
  if (hx::PhysicsWorld* world = hx::PhysicsWorld::Get())
    for (int layer = 0; layer < hx::PhysicsWorld::kLayerCount; ++layer)
      if (layer != layers::kEnemies) world->IgnoreLayerCollision(layers::kBullets, layer);

  GameView* view = View();
  PlayerView* courier = Courier();
  if (!view || !courier) return;
  Listen(courier->ON_NODE_FOR_WEAPON_CREATED, &CourierEquipment::OnNodeForWeaponCreated);
  Listen(courier->ON_NODE_FOR_VEHICLE_CREATED, &CourierEquipment::OnNodeForVehicleCreated);
  Listen(view->weaponModel.ON_CONFIG_CHANGE, &CourierEquipment::OnWeaponModelChange);
  Listen(view->vehicleModel.ON_CONFIG_CHANGE, &CourierEquipment::OnVehicleModelChange);
  // The courier's first body was built on creation, before anyone could listen.
  UnitSkinSettings* nodes = courier->unitSkinSettings.Get();
  OnNodeForWeaponCreated(nodes ? nodes->GetWeaponNode() : nullptr);
  OnNodeForVehicleCreated(nodes ? nodes->GetVehicleNode() : nullptr);
}

void CourierEquipment::OnNodeForWeaponCreated(hx::Transform* node) {
  _weaponNode = node;
  AttachWeapon();
}

void CourierEquipment::OnNodeForVehicleCreated(hx::Transform* node) {
  _vehicleNode = node;
  GameView* view = View();
  PlayerView* courier = Courier();
  if (view && courier && rides) {
    // The ride's change is put on below, once, whatever the record was.
    _choosingRide = true;
    view->vehicleModel.SetConfig(rides->VehicleFor(courier->GetConfig()));
    _choosingRide = false;
  }
  AttachVehicle();
}

void CourierEquipment::OnWeaponModelChange(WeaponModel& /*model*/) { AttachWeapon(); }

void CourierEquipment::OnVehicleModelChange(VehicleModel& /*model*/) {
  if (!_choosingRide) AttachVehicle();
}

void CourierEquipment::AttachWeapon() {
  GameView* view = View();
  hx::Transform* node = _weaponNode.Get();
  // No weapon, or no body to hold it: a weapon left on the old body would go with it.
  if (!view || !view->weaponModel.Config() || !node) {
    if (WeaponView* weapon = _weaponView.Get()) hx::Destroy(&weapon->gameObject());
    _weaponView = nullptr;
    return;
  }
  if (!_weaponView) _weaponView = gameObject().scene().CreateObject("Weapon")->AddComponent<WeaponView>();
  _weaponView->SetModel(view->weaponModel, node);
}

void CourierEquipment::AttachVehicle() {
  GameView* view = View();
  hx::Transform* node = _vehicleNode.Get();
  if (!view || !view->vehicleModel.Config() || !node) {
    if (VehicleView* vehicle = _vehicleView.Get()) hx::Destroy(&vehicle->gameObject());
    _vehicleView = nullptr;
    ListGear();
    return;
  }
  if (!_vehicleView) _vehicleView = gameObject().scene().CreateObject("Vehicle")->AddComponent<VehicleView>();
  _vehicleView->SetModel(view->vehicleModel, node);
  ListGear();
}

void CourierEquipment::ListGear() {
  PlayerView* courier = Courier();
  auto* animation = courier ? dynamic_cast<UnitAnimation*>(courier->unitAnimation.Get()) : nullptr;
  if (animation) {
    // Gear of an earlier vehicle skin is on its way out with that skin.
    auto& list = animation->vehicleNodes;
    for (const hx::Ref<VehicleAnimation>& old : _listedGear)
      list.erase(std::remove(list.begin(), list.end(), old), list.end());
  }
  _listedGear.clear();
  VehicleView* vehicle = _vehicleView.Get();
  hx::GameObject* skin = vehicle ? vehicle->skin.Get() : nullptr;
  if (!animation || !skin) return;
  _gearScratch.clear();
  skin->GetComponentsInChildren(_gearScratch, true);
  for (VehicleAnimation* gear : _gearScratch) {
    animation->vehicleNodes.emplace_back(gear);
    _listedGear.emplace_back(gear);
  }
  animation->OnGearListed();
}

bool CourierEquipment::EnemyInRange() const {
  GameView* view = View();
  hx::GameObject* player = view ? view->player.Get() : nullptr;
  if (!player) return false;
  const float range = view->weaponModel.GetRangeOfFire();
  const hx::Transform& courier = player->transform();
  const hx::Vec3 at = courier.position();
  auto near = [&](const hx::Transform& body) {
    const hx::Vec3 d = body.position() - at;
    return hx::math::Dot(d, d) <= range * range;
  };
  if (const EnemyView* last = _lastInRange.Get();
      last && last->IsChasing(courier) && last->isActiveAndEnabled() && near(last->transform()))
    return true;
  // The cheapest test first: whether an enemy chases the courier is two fields side by side
  // in the enemy, and a crowd walking off fails it before its transform is read (from the
  // list beside the enemies, not through the enemy). Listed enemies are enabled; the test is
  // kept for its meaning, and costs only the one found.
  const std::vector<EnemyView*>& enemies = EnemyView::Enabled();
  const std::vector<const hx::Transform*>& bodies = EnemyView::EnabledBodies();
  for (size_t i = 0; i < enemies.size(); ++i)
    if (enemies[i]->IsChasing(courier) && near(*bodies[i]) && enemies[i]->isActiveAndEnabled()) {
      _lastInRange = enemies[i];
      return true;
    }
  _lastInRange = nullptr;
  return false;
}

void CourierEquipment::FixedUpdate() {
  if (!_weaponView) return;
  PlayerView* courier = Courier();
  if (courier && EnemyInRange()) courier->OnCanAttack();
}

}  // namespace hexpress
