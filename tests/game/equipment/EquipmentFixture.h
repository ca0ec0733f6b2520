// A small courier scene built in code for the weapon, the vehicle and their joining: the
// composition root with the game view and the courier's equipment, a courier whose view
// records every SetAttacking call in the log, two courier skins shaped like the shipped one
// (nodes, a real body animation), weapon skins with one and two muzzles, bullet templates
// (the real flight and a "Trap" trigger; one without a renderer), two vehicle skins with
// wheels under a bike animation, and an enemy kind to chase the courier. Physics and
// tweens run as in the game.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Record.h"
#include "game/core/ApplicationContext.h"
#include "game/equipment/CourierEquipment.h"
#include "game/equipment/CourierRidesConfig.h"
#include "game/units/EnemyView.h"
#include "game/units/PlayerView.h"
#include "tests/support/EngineRig.h"

namespace hexpress::test {

// A courier that says in the log whenever the weapon tells it whether it attacks.
class RecordingCourier : public PlayerView {
  HX_TYPE(RecordingCourier, PlayerView)

 public:
  void SetAttacking(bool value) override { hx::Log(value ? "attacking on" : "attacking off"); }
};

struct EquipmentContent {
  EquipmentContent();
  hx::Template courierSkin{"test/courier_skin"}, riderSkin{"test/rider_skin"}, enemySkin{"test/enemy_skin"};
  hx::Template gunSkin{"test/gun"}, twinGunSkin{"test/twin_gun"}, bareGunSkin{"test/bare_gun"},
      emptyGunSkin{"test/empty_gun"};
  hx::Template bullet{"test/bullet"}, plainBullet{"test/plain_bullet"};
  hx::Template bikeSkin{"test/bike"}, scooterSkin{"test/scooter"};
  UnitConfig courier, rider, enemy;
  ParcelConfig box;
  // gun: one muzzle; twin: two; bare: a skin without WeaponSkinSettings; empty: no muzzles;
  // plain: its bullet has no renderer; unarmed: no bullet template.
  WeaponConfig gun, twin, bare, empty, plain, unarmed;
  VehicleConfig bike, scooter;
  CourierRidesConfig rides;  // the rider rides the bike; the courier walks
};

struct EquipmentOptions {
  const WeaponConfig* weapon = nullptr;    // the game view's weapon
  const VehicleConfig* vehicle = nullptr;  // the game view's vehicle
  bool withRides = true;                   // the equipment reads the rides table
  bool withEquipment = true;               // the joining component is in the scene
  hx::Vec3 spawnAt{0, 0, 20};              // the one enemy spawn point
};

class EquipmentFixture {
 public:
  explicit EquipmentFixture(EquipmentOptions options = {});
  void Load();
  void Frame(float dt = 1.0f / 60);
  void Frames(int n, float dt = 1.0f / 60);

  // Bullets flying now (root objects named "Bullet", not kept in the pool).
  std::vector<hx::GameObject*> Bullets() const;
  // An enemy of the test kind, standing at the spawn point from its first frame.
  EnemyView* CallUpEnemy();

  hx::Engine& engine() { return rig_.engine(); }
  EquipmentContent content;
  EquipmentOptions options;
  ApplicationContext* ctx = nullptr;
  GameView* view = nullptr;
  RecordingCourier* courier = nullptr;
  CourierEquipment* equipment = nullptr;
  hx::Transform* spawn = nullptr;

 private:
  bool Build(hx::Scene& scene);
  hx::test::EngineRig rig_{"hexpress-equipment-test-", {.physics = true, .tweens = true}};
};

// Log lines that start with `prefix`, in order (the units' test fixture has it).
std::vector<std::string> Lines(const hx::LogCapture& log, const std::string& prefix);

}  // namespace hexpress::test
