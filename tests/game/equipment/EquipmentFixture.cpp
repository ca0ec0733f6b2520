// The equipment test scene: records, templates and the scene, built in code.
#include "tests/game/equipment/EquipmentFixture.h"

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Layers.h"
#include "game/equipment/BikeAnimation.h"
#include "game/equipment/BulletFlight.h"
#include "game/equipment/UnitAnimation.h"
#include "game/equipment/WeaponSkinSettings.h"
#include "game/units/GameUnitFactory.h"
#include "game/units/UnitSkinSettings.h"
#include "tests/game/units/TestSkins.h"

namespace hexpress::test {
namespace {

// Builds the equipment test world in two stages. The EquipmentContent constructor fills templates
// with small object trees and then makes records that point to them, including guns and bullets
// that lack one part each. Load later has the rig call Build, which reads the options, wires
// context, configs, view and courier together, and asks the view for the player. After that, tests
// advance frames, call up enemies and count the bullets in flight.
void Shape(hx::Scene& scene, hx::GameObject& parent, const char* name) {
  Child(scene, parent, name)->AddComponent<hx::MeshRenderer>();
}

// Shaped like the shipped courier: the hands a little wider, the weapon forward at the hip.
void BuildCourierSkin(hx::Template& t, const char* name) {
  SkinNodes at;
  at.parcel = {0, 0.95f, 0.5f};
  at.weapon = {0.5f, 0.9f, 0.25f};
  at.rightHand = {0.42f, 1, 0};
  at.leftHand = {-0.42f, 1, 0};
  // Hand animation is switched on here, so both courier skins exercise it; the enemy skin gets no
  // UnitAnimation at all.
  BuildSkinNodes(t, name, at).AddComponent<UnitAnimation>()->animateHands = true;
}

void BuildEnemySkin(hx::Template& t) {
  hx::GameObject* root = t.storage().CreateObject("EnemySkin");
  root->AddComponent<UnitSkinSettings>();
  AddEnemyTrigger(*root);
}

// A gun whose muzzles stand at `muzzles` (local), listed in that order.
void BuildGun(hx::Template& t, const char* name, std::vector<hx::Vec3> muzzles, bool settings = true) {
  hx::Scene& s = t.storage();
  hx::GameObject* root = s.CreateObject(name);
  Shape(s, *root, "Barrel");
  // Leaves a gun with a barrel but no WeaponSkinSettings, and ignores the muzzles. That differs
  // from passing an empty list, which adds the settings with nothing in them.
  if (!settings) return;
  auto* nodes = root->AddComponent<WeaponSkinSettings>();
  for (hx::Vec3 at : muzzles) nodes->bulletNodes.emplace_back(&Child(s, *root, "Muzzle", at)->transform());
}

void BuildBullet(hx::Template& t, bool renderer) {
  hx::Scene& s = t.storage();
  hx::GameObject* root = s.CreateObject("Bullet");
  root->SetTag("Trap");
  root->AddComponent<BulletFlight>()->speed = 10;
  auto* box = root->AddComponent<hx::BoxCollider>();
  box->SetIsTrigger(true);
  // The box reaches from 0.1 above the bullet to 1.7 below it (-0.8 plus or minus 0.9), so a shot
  // from hand height still meets a target near the ground.
  box->SetCenter({0, -0.8f, 0});
  box->SetSize({0.4f, 1.8f, 0.6f});
  box->SetLayer(layers::kBullets);
  // Without this child the bullet has no renderer, which gives the tests a bullet with nothing to
  // tint.
  if (renderer) Shape(s, *root, "Shot");
}

void BuildVehicle(hx::Template& t, const char* name) {
  hx::Scene& s = t.storage();
  hx::GameObject* root = s.CreateObject(name);
  auto* bike = root->AddComponent<BikeAnimation>();
  // The wheels are children of this root, one 0.6 ahead and one 0.6 behind, listed front first.
  bike->wheels.emplace_back(&Child(s, *root, "FrontWheel", {0, 0.3f, 0.6f})->transform());
  bike->wheels.emplace_back(&Child(s, *root, "BackWheel", {0, 0.3f, -0.6f})->transform());
  Shape(s, *root, "Frame");
}

// Fills a record with plain values: zero accuracy settings and equal scale limits leave no spread,
// so shots can be predicted. The skin and bullet are kept as bare pointers and must outlive the
// record.
void Weapon(WeaponConfig& c, const char* id, const hx::Template* skin, const hx::Template* bullet) {
  c.ID = id;
  c.skin = skin;
  c.bullet = bullet;
  c.rateOfFire = 0.5f;
  c.rangeOfFire = 6;
  c.accuracyAngle = 0;
  c.accuracyPositionX = 0;
  c.bulletScaleMin = 1;
  c.bulletScaleMax = 1;
  c.SetIdentity(id, std::string("records/weapons/") + id + ".json");
}

void Vehicle(VehicleConfig& c, const char* id, const hx::Template* skin) {
  c.ID = id;
  c.skin = skin;
  c.SetIdentity(id, std::string("records/vehicles/") + id + ".json");
}

}  // namespace

// The records hold the addresses of sibling members, such as the gun skin and the bullet, so a
// copied or moved content object would still point into the old one.
EquipmentContent::EquipmentContent() {
  BuildCourierSkin(courierSkin, "CourierSkin");
  BuildCourierSkin(riderSkin, "RiderSkin");
  BuildEnemySkin(enemySkin);
  BuildGun(gunSkin, "Gun", {{0, 0, 0.4f}});
  // A mirror pair, 0.1 to each side at the same height and depth, with the positive x muzzle
  // listed first.
  BuildGun(twinGunSkin, "TwinGun", {{0.1f, 0, 0.4f}, {-0.1f, 0, 0.4f}});
  BuildGun(bareGunSkin, "BareGun", {}, false);
  BuildGun(emptyGunSkin, "EmptyGun", {});
  BuildBullet(bullet, true);
  BuildBullet(plainBullet, false);
  BuildVehicle(bikeSkin, "BikeSkin");
  BuildVehicle(scooterSkin, "ScooterSkin");

  Unit(courier, "courier", &courierSkin, 5);
  Unit(rider, "rider", &riderSkin, 8);
  Unit(enemy, "enemy_a", &enemySkin, 3);
  box.ID = "box";
  // One enemy in the list, so an enemy called up from this box has a single config to come from.
  box.enemyConfigs = {&enemy};
  box.SetIdentity("box", "records/parcels/box.json");
  Weapon(gun, "gun", &gunSkin, &bullet);
  Weapon(twin, "twin", &twinGunSkin, &bullet);
  Weapon(bare, "bare", &bareGunSkin, &bullet);
  Weapon(empty, "empty", &emptyGunSkin, &bullet);
  Weapon(plain, "plain", &gunSkin, &plainBullet);
  // A complete gun with a null bullet, for the case of a weapon that has nothing to fire.
  Weapon(unarmed, "unarmed", &gunSkin, nullptr);
  Vehicle(bike, "bike", &bikeSkin);
  Vehicle(scooter, "scooter", &scooterSkin);
  // The single ride pairs the rider with the bike. The default courier has no entry, so tests can
  // compare a courier with a ride to one without.
  CourierRide ride;
  ride.courier = &rider;
  ride.vehicle = &bike;
  rides.rides = {ride};
  rides.SetIdentity("rides", "records/vehicles/rides.json");
}

// The options are read while the scene is built, so a change after Load does not reach the scene
// already made.
EquipmentFixture::EquipmentFixture(EquipmentOptions opts) : options(opts) {}

void EquipmentFixture::Load() {
  rig_.Load("scenes/test_equipment.json", [this](hx::Scene& scene) { return Build(scene); });
}

void EquipmentFixture::Frame(float dt) { rig_.engine().Frame(dt); }
void EquipmentFixture::Frames(int n, float dt) {
  for (int i = 0; i < n; ++i) Frame(dt);
}

// Counts active scene roots named "Bullet" that are not being destroyed. One whose BulletFlight
// has stopped flying is left out, while one without that component still counts.
std::vector<hx::GameObject*> EquipmentFixture::Bullets() const {
  std::vector<hx::GameObject*> out;
  for (hx::GameObject* root : rig_.engine().scene().roots())
    if (root->name() == "Bullet" && !root->destroying() && root->activeSelf()) {
      auto* flight = root->GetComponent<BulletFlight>();
      if (!flight || flight->IsFlying()) out.push_back(root);
    }
  return out;
}

// Takes the view's own path for creating enemies, with the box as the parcel; Build gives the view
// its one spawn point.
EnemyView* EquipmentFixture::CallUpEnemy() { return view->CreateEnemyView(&content.box); }

bool EquipmentFixture::Build(hx::Scene& scene) {
  // Objects are created and wired inside one batch, and the player view is requested after the
  // batch has ended, when the references it may need are set.
  const size_t batch = scene.BeginBatch();
  hx::GameObject* root = scene.CreateObject("ApplicationContext");
  ctx = root->AddComponent<ApplicationContext>();
  auto* configs = root->AddComponent<GlobalConfigs>();
  view = root->AddComponent<GameView>();
  root->AddComponent<GameUnitFactory>();
  ctx->globalConfigs = configs;
  ctx->view = view;
  configs->defaultPlayerConfig = &content.courier;
  configs->parcelConfigs = {&content.box};
  view->weaponModel.SetConfig(options.weapon);
  view->vehicleModel.SetConfig(options.vehicle);
  // Cleared first, so a scene built without equipment does not keep a pointer from an earlier
  // build.
  equipment = nullptr;
  if (options.withEquipment) {
    equipment = root->AddComponent<CourierEquipment>();
    equipment->rides = options.withRides ? &content.rides : nullptr;
  }

  auto* ground = scene.CreateObject("Ground")->AddComponent<hx::BoxCollider>();
  // Centred at -1 with a height of 2, so the top of the ground lies at y = 0.
  ground->SetCenter({0, -1, 0});
  ground->SetSize({200, 2, 200});

  hx::GameObject* player = scene.CreateObject("Courier");
  player->SetTag("Player");
  courier = player->AddComponent<RecordingCourier>();
  auto* body = player->AddComponent<hx::Rigidbody>();
  // Kinematic and without gravity, the courier is not moved by forces and stays where the test or
  // its own code puts it.
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
  auto* reach = player->AddComponent<hx::BoxCollider>();
  reach->SetIsTrigger(true);
  // Centre 0.8 and height 1.6 make the trigger span y from 0 to 1.6, starting at the courier's
  // feet on the ground.
  reach->SetCenter({0, 0.8f, 0});
  reach->SetSize({1.2f, 1.6f, 1.2f});
  reach->SetLayer(layers::kCourier);
  view->player = player;

  hx::GameObject* point = scene.CreateObject("Spawn");
  point->transform().SetPosition(options.spawnAt);
  spawn = &point->transform();
  view->enemySpawnPoints.emplace_back(spawn);
  scene.EndBatch(batch);
  // As the game controller does on creation: the courier gets its model and first body.
  view->CreatePlayerView();
  return true;
}

}  // namespace hexpress::test
