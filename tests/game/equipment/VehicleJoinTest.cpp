// The vehicle view on its own (exactly on its node, one skin after two attachments, a model
// without record keeps the skin), and the courier's equipment: the weapon and vehicle put on
// the courier's nodes at start and kept on through a re-dress, rides taken from the rides
// table, the gear listed so the wheels turn while the courier walks, the models' changes
// followed; the attack signal while a chasing enemy is in range; bullets killing enemies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Api.h"
#include "engine/core/Scene.h"
#include "game/equipment/BikeAnimation.h"
#include "game/equipment/UnitAnimation.h"
#include "tests/game/equipment/EquipmentFixture.h"

namespace hexpress::test {
namespace {

constexpr float kStep = 0.02f;  // one physics step per frame

std::vector<VehicleView*> Vehicles(EquipmentFixture& f) {
  std::vector<VehicleView*> out;
  f.engine().scene().FindObjectsOfType(out, true);
  std::erase_if(out, [](VehicleView* v) { return v->gameObject().destroying(); });
  return out;
}

UnitAnimation* BodyAnimation(EquipmentFixture& f) {
  return dynamic_cast<UnitAnimation*>(f.courier->unitAnimation.Get());
}

// The gun and a scooter straight from the models, with no rides table to change them.
void LoadOnScooter(EquipmentFixture& f) {
  f.options.weapon = &f.content.gun;
  f.options.vehicle = &f.content.scooter;
  f.options.withRides = false;
  f.Load();
  f.Frame();
}

TEST(VehicleView, SitsExactlyOnItsNodeAndTwoAttachmentsLeaveOneSkin) {
  EquipmentFixture f;
  f.options.withEquipment = false;
  f.Load();
  hx::Scene& scene = f.engine().scene();
  hx::GameObject* node = scene.CreateObject("Node");
  node->transform().SetPosition({2, 1, -3});
  node->transform().SetEulerAngles({0, 70, 10});
  node->transform().SetLocalScale({2, 2, 2});
  hx::GameObject* object = scene.CreateObject("Vehicle");
  object->transform().SetPosition({5, 5, 5});
  object->transform().SetEulerAngles({30, 40, 50});
  object->transform().SetLocalScale({3, 1, 2});
  auto* vehicle = object->AddComponent<VehicleView>();
  VehicleModel model(&f.content.bike);
  vehicle->SetModel(model, &node->transform());
  EXPECT_EQ(vehicle->transform().parent(), &node->transform());
  EXPECT_EQ(vehicle->transform().localPosition(), hx::Vec3(0));
  EXPECT_EQ(vehicle->transform().localScale(), hx::Vec3(1));
  EXPECT_LT(hx::math::Angle(vehicle->transform().localRotation(), hx::math::Identity()), 1e-3f);
  EXPECT_EQ(vehicle->model.Config(), &f.content.bike);
  vehicle->SetModel(model, &node->transform());
  f.Frame();
  ASSERT_EQ(vehicle->transform().childCount(), 1u);
  EXPECT_EQ(&vehicle->transform().GetChild(0)->gameObject(), vehicle->skin.Get());
  // A model without a record changes nothing.
  hx::GameObject* skin = vehicle->skin.Get();
  vehicle->UpdateView(VehicleModel());
  f.Frame();
  EXPECT_EQ(vehicle->skin.Get(), skin);
  EXPECT_EQ(vehicle->transform().childCount(), 1u);
}

TEST(CourierEquipment, WeaponHangsOnTheCourierAndStaysOnThroughARedress) {
  EquipmentFixture f;
  f.options.weapon = &f.content.gun;
  f.Load();
  f.Frame();
  WeaponView* weapon = f.equipment->GetWeaponView();
  ASSERT_NE(weapon, nullptr);
  EXPECT_EQ(weapon->transform().parent(), f.courier->unitSkinSettings->GetWeaponNode());
  EXPECT_EQ(weapon->transform().localPosition(), hx::Vec3(0));
  EXPECT_TRUE(Vehicles(f).empty()) << "the default courier walks";

  hx::LogCapture log(false);
  f.courier->CurrentPlayerChenged(&f.content.rider);
  // At once, before the old body goes at the end of the frame.
  EXPECT_EQ(weapon->transform().parent(), f.courier->unitSkinSettings->GetWeaponNode());
  EXPECT_EQ(f.courier->unitSkinSettings->gameObject().name(), "RiderSkin");
  f.Frame();
  ASSERT_EQ(f.equipment->GetWeaponView(), weapon);
  EXPECT_FALSE(weapon->gameObject().destroying());
  EXPECT_EQ(weapon->transform().parent(), f.courier->unitSkinSettings->GetWeaponNode());
  EXPECT_EQ(weapon->transform().childCount(), 1u);
  EXPECT_EQ(f.courier->ON_CAN_ATTACK.Count(), 1u);
  EXPECT_EQ(Lines(log, "WeaponView."), std::vector<std::string>{"WeaponView. UpdateView: gun"});
}

TEST(CourierEquipment, RentedCourierRidesItsVehicleWhoseWheelsTurnWhileItWalks) {
  EquipmentFixture f;
  f.options.weapon = &f.content.gun;
  f.Load();
  f.Frame();
  f.courier->CurrentPlayerChenged(&f.content.rider);
  EXPECT_EQ(f.view->vehicleModel.Config(), &f.content.bike);
  VehicleView* vehicle = f.equipment->GetVehicleView();
  ASSERT_NE(vehicle, nullptr);
  EXPECT_EQ(vehicle->transform().parent(), f.courier->unitSkinSettings->GetVehicleNode());
  f.Frame();
  ASSERT_EQ(Vehicles(f).size(), 1u);
  UnitAnimation* animation = BodyAnimation(f);
  ASSERT_NE(animation, nullptr);
  auto* bike = vehicle->skin->GetComponent<BikeAnimation>();
  ASSERT_EQ(animation->vehicleNodes.size(), 1u);
  EXPECT_EQ(animation->vehicleNodes[0].Get(), bike);

  hx::Transform* wheel = bike->wheels[0].Get();
  const hx::Quat rest = wheel->localRotation();
  f.courier->SetWalkingAnimation(true);
  f.Frames(3);
  EXPECT_TRUE(bike->PlayVehicleAnimation());
  EXPECT_GT(hx::math::Angle(wheel->localRotation(), rest), 10.0f);
  f.courier->SetWalkingAnimation(false);
  f.Frame();
  EXPECT_FALSE(bike->PlayVehicleAnimation());

  // The boost ends: the default courier walks again, and nothing of the bike is left.
  f.courier->CurrentPlayerChenged(&f.content.courier);
  EXPECT_EQ(f.view->vehicleModel.Config(), nullptr);
  EXPECT_EQ(f.equipment->GetVehicleView(), nullptr);
  f.Frame();
  EXPECT_TRUE(Vehicles(f).empty());
  ASSERT_NE(BodyAnimation(f), nullptr);
  EXPECT_TRUE(BodyAnimation(f)->vehicleNodes.empty());
}

// The body animation tells its gear only when the walk starts or stops: gear listed while
// the courier is already walking must still be set rolling, and stopped with the walk.
TEST(CourierEquipment, GearListedMidWalkRollsAtOnceAndStopsWithTheWalk) {
  EquipmentFixture f;
  LoadOnScooter(f);
  f.courier->SetWalkingAnimation(true);
  f.Frames(2);
  UnitAnimation* animation = BodyAnimation(f);
  f.view->vehicleModel.SetConfig(&f.content.bike);
  f.Frames(2);
  ASSERT_EQ(BodyAnimation(f), animation) << "the same body animation, told of new gear";
  VehicleView* vehicle = f.equipment->GetVehicleView();
  ASSERT_NE(vehicle, nullptr);
  auto* bike = vehicle->skin->GetComponent<BikeAnimation>();
  ASSERT_NE(bike, nullptr);
  EXPECT_TRUE(bike->PlayVehicleAnimation());
  f.courier->SetWalkingAnimation(false);
  f.Frame();
  EXPECT_FALSE(bike->PlayVehicleAnimation());
  f.courier->SetWalkingAnimation(true);
  f.Frame();
  EXPECT_TRUE(bike->PlayVehicleAnimation());
}

TEST(CourierEquipment, FollowsTheModelsAndWithoutARidesTableTheSceneVehicleStands) {
  EquipmentFixture f;
  LoadOnScooter(f);
  VehicleView* vehicle = f.equipment->GetVehicleView();
  ASSERT_NE(vehicle, nullptr);
  EXPECT_EQ(vehicle->model.Config(), &f.content.scooter);
  EXPECT_EQ(vehicle->transform().parent(), f.courier->unitSkinSettings->GetVehicleNode());

  hx::LogCapture log(false);
  f.view->weaponModel.SetConfig(&f.content.twin);
  EXPECT_EQ(Lines(log, "WeaponView."), std::vector<std::string>{"WeaponView. UpdateView: twin"});
  f.view->vehicleModel.SetConfig(&f.content.bike);
  f.Frame();
  ASSERT_EQ(Vehicles(f).size(), 1u);
  EXPECT_EQ(Vehicles(f)[0]->skin->name(), "BikeSkin");
  ASSERT_EQ(BodyAnimation(f)->vehicleNodes.size(), 1u);
  EXPECT_EQ(BodyAnimation(f)->vehicleNodes[0].Get(), Vehicles(f)[0]->skin->GetComponent<BikeAnimation>());

  f.view->weaponModel.SetConfig(nullptr);
  f.view->vehicleModel.SetConfig(nullptr);
  EXPECT_EQ(f.courier->ON_CAN_ATTACK.Count(), 1u) << "until the end of the frame";
  f.Frame();
  EXPECT_EQ(f.equipment->GetWeaponView(), nullptr);
  EXPECT_EQ(f.courier->ON_CAN_ATTACK.Count(), 0u);
  EXPECT_TRUE(Vehicles(f).empty());
}

// The gun, and enemies that stand where they are called up (at `spawnAt`), one step in.
void LoadWithStandingEnemies(EquipmentFixture& f, hx::Vec3 spawnAt) {
  f.content.enemy.speed = 0;
  f.options.weapon = &f.content.gun;
  f.options.spawnAt = spawnAt;
  f.Load();
  f.Frame(kStep);
}

// When the courier may attack: every physics step in which a chasing enemy is in range.
struct SignalRow {
  const char* what;
  hx::Vec3 enemyAt;
  bool retreat, dead;
  int signals;  // over ten physics steps
};

TEST(CourierEquipment, AttackSignalEveryStepWhileAChasingEnemyIsInRange) {
  const SignalRow rows[] = {
      {"chasing, in range", {0, 0, 5}, false, false, 10},
      {"chasing, at the range", {0, 0, 6}, false, false, 10},
      {"chasing, out of range", {0, 0, 6.5f}, false, false, 0},
      {"walking off", {0, 0, 3}, true, false, 0},
      {"dead", {0, 0, 3}, false, true, 0},
  };
  for (const SignalRow& r : rows) {
    SCOPED_TRACE(r.what);
    EquipmentFixture f;
    LoadWithStandingEnemies(f, r.enemyAt);
    EnemyView* enemy = f.CallUpEnemy();
    ASSERT_NE(enemy, nullptr);
    f.Frame(kStep);  // its first frame: at the spawn point, after the courier
    if (r.retreat) enemy->SetTarget(f.spawn);
    if (r.dead) enemy->model.SetHealth(0);
    int signals = 0;
    f.courier->ON_CAN_ATTACK.Add([&] { ++signals; });
    f.Frames(10, kStep);
    EXPECT_EQ(signals, r.signals);
  }
}

// The weapon asks first for the enemy it found in range last: once that one stops
// counting (dead, walking off, switched off), the others must still be found, and with
// none left the signal stops.
TEST(CourierEquipment, AttackSignalOutlivesTheEnemyFoundLast) {
  enum class Goes { Dies, WalksOff, SwitchedOff };
  for (Goes goes : {Goes::Dies, Goes::WalksOff, Goes::SwitchedOff}) {
    SCOPED_TRACE(static_cast<int>(goes));
    EquipmentFixture f;
    LoadWithStandingEnemies(f, {0, 0, 5});
    EnemyView* first = f.CallUpEnemy();
    EnemyView* second = f.CallUpEnemy();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    f.Frame(kStep);
    int signals = 0;
    f.courier->ON_CAN_ATTACK.Add([&] { ++signals; });
    auto away = [&](EnemyView* e) {
      if (goes == Goes::Dies) e->model.SetHealth(0);
      if (goes == Goes::WalksOff) e->SetTarget(f.spawn);
      if (goes == Goes::SwitchedOff) e->gameObject().SetActive(false);
    };
    f.Frames(3, kStep);
    EXPECT_EQ(signals, 3);
    away(first);
    f.Frames(3, kStep);
    EXPECT_EQ(signals, 6);
    away(second);
    f.Frames(3, kStep);
    EXPECT_EQ(signals, 6);
  }
}

// A crowd scanned by distance: the one chasing enemy in range is found wherever it stands
// in the list (which leavers reorder), and near ones that do not count (dead, walking off,
// switched off) are passed over. The transforms scanned stay paired with their enemies.
TEST(CourierEquipment, AttackSignalFindsTheOneInRangeAmongACrowd) {
  enum class Near { Dead, WalksOff, SwitchedOff };
  struct Row {
    int inRange, gone;  // the one in range; one destroyed first, so that the last takes its place
    Near near;          // how the others close by do not count
  };
  const Row rows[] = {{0, 3, Near::Dead}, {2, 0, Near::WalksOff}, {5, 1, Near::SwitchedOff}, {4, 2, Near::Dead}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.inRange);
    EquipmentFixture f;
    LoadWithStandingEnemies(f, {0, 0, 20});
    std::vector<hx::Ref<EnemyView>> crowd;
    for (int i = 0; i < 6; ++i) crowd.emplace_back(f.CallUpEnemy());
    f.Frame(kStep);
    hx::Destroy(&crowd[static_cast<size_t>(r.gone)]->gameObject());
    f.Frame(kStep);
    ASSERT_FALSE(crowd[static_cast<size_t>(r.gone)]);
    for (size_t i = 0; i < crowd.size(); ++i) {
      EnemyView* e = crowd[i].Get();
      if (!e || static_cast<int>(i) == r.inRange) continue;
      e->transform().SetPosition({0, 0, 3});
      if (r.near == Near::Dead) e->model.SetHealth(0);
      if (r.near == Near::WalksOff) e->SetTarget(f.spawn);
      if (r.near == Near::SwitchedOff) e->gameObject().SetActive(false);
    }
    const std::vector<EnemyView*>& enabled = EnemyView::Enabled();
    ASSERT_EQ(EnemyView::EnabledBodies().size(), enabled.size());
    for (size_t i = 0; i < enabled.size(); ++i) EXPECT_EQ(EnemyView::EnabledBodies()[i], &enabled[i]->transform());
    int signals = 0;
    f.courier->ON_CAN_ATTACK.Add([&] { ++signals; });
    f.Frames(3, kStep);
    EXPECT_EQ(signals, 0) << "the one left is still out of range";
    crowd[static_cast<size_t>(r.inRange)]->transform().SetPosition({0, 0, 5});
    f.Frames(3, kStep);
    EXPECT_EQ(signals, 3);
    crowd[static_cast<size_t>(r.inRange)]->model.SetHealth(0);
    f.Frames(3, kStep);
    EXPECT_EQ(signals, 3);
  }
}

TEST(CourierEquipment, BulletsKillTheEnemyAheadAndMissTheOneBehind) {
  for (float heading : {0.0f, 180.0f}) {
    SCOPED_TRACE(heading);
    EquipmentFixture f;
    LoadWithStandingEnemies(f, {0.5f, 0, 4});
    f.courier->GetBody()->SetEulerAngles({0, heading, 0});
    hx::Ref<EnemyView> enemy = f.CallUpEnemy();
    hx::LogCapture log(false);
    for (int i = 0; i < 150 && enemy && !enemy->model.GetIsDead(); ++i) f.Frame(kStep);
    ASSERT_TRUE(enemy);
    const bool ahead = heading == 0;
    EXPECT_EQ(enemy->model.GetIsDead(), ahead);
    EXPECT_EQ(log.Contains("UnitModel. enemy_a is Dead."), ahead);
    EXPECT_GE(Lines(log, "attacking on").size(), 1u) << "the weapon fires either way";
    if (ahead) {
      ASSERT_EQ(EnemyView::Enabled().size(), 1u);
      f.Frames(110, kStep);  // 2.2 s
      EXPECT_FALSE(enemy);
      EXPECT_TRUE(EnemyView::Enabled().empty());
    }
  }
}

}  // namespace
}  // namespace hexpress::test
