// The weapon: the volley's geometry, sizes and tints against the shared random source drawn
// in its order (tables of muzzles, spreads, jitters, headings and sizes), the fire gate and
// its timer, the bullets' two seconds, the skin, the record models' change events, and the
// mended faults: a re-enabled weapon gates once per signal, a weapon without a record or a
// bullet fires nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Api.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "game/equipment/BulletPool.h"
#include "tests/game/equipment/EquipmentFixture.h"

namespace hexpress::test {
namespace {

constexpr float kDt = 0.1f;

::testing::AssertionResult NearVec(hx::Vec3 a, hx::Vec3 b, float tol = 1e-4f) {
  if (glm::length(a - b) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}

::testing::AssertionResult SameYaw(const hx::Transform& t, float degrees) {
  const float off = hx::math::Angle(t.rotation(), hx::math::FromEuler({0, degrees, 0}));
  if (off < 0.01f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "yaw " << t.eulerAngles().y << " (angles " << t.eulerAngles().x << ", "
                                       << t.eulerAngles().z << "), expected " << degrees;
}

// The courier's weapon after its first frame, with its timer past the rate of fire.
WeaponView* ArmedAndDue(EquipmentFixture& f) {
  f.Load();
  f.Frames(7, kDt);  // 0.7 s: past the 0.5 s rate of fire
  return f.equipment->GetWeaponView();
}

// What one volley draws from the shared random source, in its order.
struct Draws {
  float a = 0;
  struct Bullet {
    float s, x, h, sat, v;
  };
  std::vector<Bullet> bullets;
};
Draws DrawLikeAVolley(uint64_t seed, const WeaponConfig& c, size_t muzzles) {
  hx::Random::Seed(seed);
  Draws d;
  d.a = hx::Random::Range(-c.accuracyAngle, c.accuracyAngle);
  for (size_t i = 0; i < muzzles; ++i) {
    Draws::Bullet b{};
    b.s = hx::Random::Range(c.bulletScaleMin, c.bulletScaleMax);
    b.x = hx::Random::Range(-c.accuracyPositionX, c.accuracyPositionX);
    b.h = hx::Random::Range(0.0f, 2.0f / 9.0f);
    b.sat = hx::Random::Range(0.0f, 0.5f);
    b.v = hx::Random::Range(0.6f, 1.0f);
    d.bullets.push_back(b);
  }
  return d;
}

struct VolleyRow {
  const char* what;
  bool twin;
  float angle, jitter, scaleMin, scaleMax, heading;
};

const VolleyRow kVolleys[] = {
    {"accuracy 0: along the heading from the muzzle", false, 0, 0, 1, 1, 0},
    {"two muzzles: a mirror pair", true, 10, 0.2f, 0.8f, 1.2f, 0},
    {"turned 90 degrees: 90 +- the angle", true, 15, 0, 1, 1, 90},
    {"equal scale bounds: exactly that scale", true, 5, 0.1f, 1.3f, 1.3f, 215},
    {"one muzzle turned back", false, 8, 0.3f, 0.5f, 2, 180},
};

TEST(WeaponVolley, BulletsFollowTheHeadingSpreadJitterSizeAndTintInDrawOrder) {
  for (const VolleyRow& r : kVolleys) {
    SCOPED_TRACE(r.what);
    EquipmentFixture f;
    WeaponConfig& c = r.twin ? f.content.twin : f.content.gun;
    c.accuracyAngle = r.angle;
    c.accuracyPositionX = r.jitter;
    c.bulletScaleMin = r.scaleMin;
    c.bulletScaleMax = r.scaleMax;
    f.options.weapon = &c;
    WeaponView* weapon = ArmedAndDue(f);
    ASSERT_NE(weapon, nullptr);
    f.courier->GetBody()->SetEulerAngles({0, r.heading, 0});
    const size_t muzzles = r.twin ? 2 : 1;
    const Draws expected = DrawLikeAVolley(42, c, muzzles);
    hx::Random::Seed(42);
    f.courier->OnCanAttack();
    EXPECT_TRUE(f.Bullets().empty()) << "the volley waits for the end of the frame";
    f.Frame(kDt);
    const std::vector<hx::GameObject*> bullets = f.Bullets();
    ASSERT_EQ(bullets.size(), muzzles);
    const auto& nodes = weapon->weaponSkinSettings->GetBulletNodes();
    for (size_t i = 0; i < muzzles; ++i) {
      SCOPED_TRACE("bullet " + std::to_string(i));
      const hx::Transform& t = bullets[i]->transform();
      const Draws::Bullet& b = expected.bullets[i];
      EXPECT_EQ(t.parent(), nullptr);
      EXPECT_TRUE(SameYaw(t, r.heading + (i % 2 == 0 ? expected.a : -expected.a)));
      EXPECT_TRUE(NearVec(t.position(), nodes[i]->position() + hx::Vec3(b.x, 0, 0)));
      EXPECT_EQ(t.localScale(), hx::Vec3(b.s));
      if (r.scaleMin == r.scaleMax) {
        EXPECT_EQ(t.localScale(), hx::Vec3(r.scaleMin));
      }
      if (r.angle == 0 && r.jitter == 0) {
        EXPECT_TRUE(NearVec(t.position(), nodes[i]->position(), 0));
      }
      auto* renderer = bullets[i]->GetComponentInChildren<hx::MeshRenderer>();
      ASSERT_NE(renderer, nullptr);
      EXPECT_EQ(renderer->GetColor(), hx::math::HsvToRgb(b.h, b.sat, b.v));
      EXPECT_EQ(renderer->GetColor().a, 1);
    }
    // A tint is warm: red is never the weakest channel.
    for (hx::GameObject* bullet : bullets) {
      hx::Color col = bullet->GetComponentInChildren<hx::MeshRenderer>()->GetColor();
      EXPECT_GE(col.r, col.b);
    }
  }
}

TEST(WeaponVolley, BulletsFlyAlongTheirHeadingAndAreGoneTwoSecondsAfterTheyWereMade) {
  EquipmentFixture f;
  f.options.weapon = &f.content.twin;
  WeaponView* weapon = ArmedAndDue(f);
  ASSERT_NE(weapon, nullptr);
  f.courier->GetBody()->SetEulerAngles({0, 90, 0});
  f.courier->OnCanAttack();
  f.Frame(kDt);
  std::vector<hx::GameObject*> bullets = f.Bullets();
  ASSERT_EQ(bullets.size(), 2u);
  const hx::Vec3 start = bullets[0]->transform().position();
  hx::Ref<hx::GameObject> first = bullets[0];
  // The weapon going does not take its bullets with it, nor end them early.
  hx::Destroy(&weapon->gameObject());
  f.Frame(kDt);
  ASSERT_TRUE(first);
  EXPECT_TRUE(NearVec(first->transform().position(), start + hx::Vec3(1, 0, 0) * (10 * kDt), 1e-3f));
  f.Frames(18, kDt);  // 1.9 s after the volley
  EXPECT_EQ(f.Bullets().size(), 2u);
  f.Frames(2, kDt);  // 2.1 s
  EXPECT_TRUE(f.Bullets().empty());
}

TEST(BulletPool, EndedBulletsAreKeptOutOfSightAndFiredAgain) {
  EquipmentFixture f;
  f.options.weapon = &f.content.twin;
  WeaponView* weapon = ArmedAndDue(f);
  ASSERT_NE(weapon, nullptr);
  f.courier->OnCanAttack();
  f.Frame(kDt);
  const std::vector<hx::GameObject*> first = f.Bullets();
  ASSERT_EQ(first.size(), 2u);
  std::vector<hx::Ref<hx::GameObject>> kept(first.begin(), first.end());
  f.Frames(21, kDt);
  EXPECT_TRUE(f.Bullets().empty());
  auto* pool = f.engine().scene().FindObjectOfType<BulletPool>();
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->FreeCount(), 2u);
  for (const auto& bullet : kept) {
    ASSERT_TRUE(bullet) << "kept, not destroyed";
    EXPECT_EQ(bullet->transform().position(), BulletPool::kKeptAt);
    EXPECT_FALSE(bullet->GetComponentInChildren<hx::MeshRenderer>(true)->enabled());
  }
  // An enemy standing where kept bullets wait is not touched by them.
  EnemyView* enemy = f.CallUpEnemy();
  ASSERT_NE(enemy, nullptr);
  f.Frame(kDt);
  enemy->transform().SetPosition(BulletPool::kKeptAt);
  f.Frames(3, kDt);
  EXPECT_FALSE(enemy->model.GetIsDead());
  hx::Destroy(&enemy->gameObject());
  f.Frame(kDt);

  const uint32_t objects = hx::Object::LiveCount();
  f.courier->OnCanAttack();
  f.Frame(kDt);
  const std::vector<hx::GameObject*> again = f.Bullets();
  ASSERT_EQ(again.size(), 2u);
  EXPECT_EQ(hx::Object::LiveCount(), objects) << "nothing new is made";
  const auto& nodes = weapon->weaponSkinSettings->GetBulletNodes();
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(again[i] == kept[0].Get() || again[i] == kept[1].Get());
    EXPECT_TRUE(again[i]->GetComponentInChildren<hx::MeshRenderer>()->enabled());
    const hx::Vec3 at = again[i]->transform().position();
    EXPECT_TRUE(NearVec(at, nodes[0]->position()) || NearVec(at, nodes[1]->position()));
  }
  EXPECT_EQ(pool->FreeCount(), 0u);
}

// Found from the list of pools, not by walking the scene: the same pool for every ask in
// its scene, none of another scene's, and a new one once the old one is being destroyed.
TEST(BulletPool, OnePoolPerSceneMadeOnceAndRemadeAfterItGoes) {
  EquipmentFixture f;
  f.Load();
  hx::Scene& scene = f.engine().scene();
  BulletPool* pool = BulletPool::Of(scene);
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(BulletPool::Of(scene), pool);
  std::vector<BulletPool*> all;
  scene.FindObjectsOfType(all, true);
  EXPECT_EQ(all, std::vector<BulletPool*>{pool});
  {
    hx::Scene other;
    BulletPool* theirs = BulletPool::Of(other);
    ASSERT_NE(theirs, nullptr);
    EXPECT_NE(theirs, pool);
    EXPECT_EQ(&theirs->gameObject().scene(), &other);
    EXPECT_EQ(BulletPool::Of(other), theirs);
  }
  EXPECT_EQ(BulletPool::Of(scene), pool) << "the other scene's pool left with its scene";
  hx::Destroy(&pool->gameObject());
  f.Frame(kDt);
  BulletPool* again = BulletPool::Of(scene);
  ASSERT_NE(again, nullptr);
  all.clear();
  scene.FindObjectsOfType(all, true);
  EXPECT_EQ(all, std::vector<BulletPool*>{again});
}

TEST(WeaponVolley, ABulletWithoutARendererIsUntintedAndStillEnds) {
  EquipmentFixture f;
  f.options.weapon = &f.content.plain;
  ASSERT_NE(ArmedAndDue(f), nullptr);
  hx::LogCapture log(false);
  f.courier->OnCanAttack();
  f.Frame(kDt);
  EXPECT_EQ(f.Bullets().size(), 1u);
  f.Frames(21, kDt);
  EXPECT_TRUE(f.Bullets().empty());
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

// The gate, signal by signal: what the courier is told, whether a volley leaves, the timer.
struct GateRow {
  const char* what;
  int framesBefore;               // of 0.1 s, from the weapon's first frame
  int signals;                    // raised back to back
  std::vector<std::string> told;  // the courier's SetAttacking calls, in order
  size_t bullets;                 // after the frame
  float timerAfterSignals;        // seconds
};

TEST(WeaponGate, OpensOncePerRateOfFireAndARefusalLeavesTheTimer) {
  const GateRow rows[] = {
      {"before the first rate of fire", 3, 1, {"attacking off"}, 0, 0.3f},
      {"once due", 6, 1, {"attacking on"}, 1, 0},
      {"a second signal within the rate", 6, 2, {"attacking on", "attacking off"}, 1, 0},
      {"three signals", 9, 3, {"attacking on", "attacking off", "attacking off"}, 1, 0},
  };
  for (const GateRow& r : rows) {
    SCOPED_TRACE(r.what);
    EquipmentFixture f;
    f.options.weapon = &f.content.gun;
    f.Load();
    f.Frame(kDt);  // the equipment's first frame makes the weapon; its timer starts at 0
    WeaponView* weapon = f.equipment->GetWeaponView();
    ASSERT_NE(weapon, nullptr);
    f.Frames(r.framesBefore, kDt);
    EXPECT_NEAR(weapon->GetFireTimer(), r.framesBefore * kDt, 1e-4f);
    hx::LogCapture log(false);
    for (int i = 0; i < r.signals; ++i) f.courier->OnCanAttack();
    EXPECT_EQ(Lines(log, "attacking"), r.told);
    EXPECT_NEAR(weapon->GetFireTimer(), r.timerAfterSignals, 1e-4f);
    f.Frame(kDt);
    EXPECT_EQ(f.Bullets().size(), r.bullets);
    EXPECT_NEAR(weapon->GetFireTimer(), r.timerAfterSignals + kDt, 1e-4f);
  }
}

TEST(WeaponGate, ReenabledWeaponHearsEachSignalOnceAndAGoneOneHearsNothing) {
  EquipmentFixture f;
  f.options.weapon = &f.content.gun;
  WeaponView* weapon = ArmedAndDue(f);
  ASSERT_NE(weapon, nullptr);
  EXPECT_EQ(f.courier->ON_CAN_ATTACK.Count(), 1u);
  weapon->SetEnabled(false);
  EXPECT_EQ(f.courier->ON_CAN_ATTACK.Count(), 0u);
  weapon->SetEnabled(true);
  weapon->gameObject().SetActive(false);
  weapon->gameObject().SetActive(true);
  EXPECT_EQ(f.courier->ON_CAN_ATTACK.Count(), 1u);
  hx::LogCapture log(false);
  f.courier->OnCanAttack();
  EXPECT_EQ(Lines(log, "attacking"), std::vector<std::string>{"attacking on"});
  f.Frame(kDt);
  EXPECT_EQ(f.Bullets().size(), 1u);
  hx::Destroy(&weapon->gameObject());
  f.Frame(kDt);
  EXPECT_EQ(f.courier->ON_CAN_ATTACK.Count(), 0u);
}

// Weapons that cannot fire, or fire nothing: a refusal tells the courier and keeps the
// timer; an opened gate with nothing to send resets it all the same.
struct DudRow {
  const char* what;
  WeaponConfig EquipmentContent::*weapon;  // nullptr: a weapon view whose model has no record
  std::vector<std::string> told;
  bool timerReset;
};

TEST(WeaponGate, WeaponsThatFireNothing) {
  const DudRow rows[] = {
      {"model without a record", nullptr, {"attacking off"}, false},
      {"record without a bullet template", &EquipmentContent::unarmed, {"attacking off"}, false},
      {"skin without muzzle settings", &EquipmentContent::bare, {"attacking on"}, true},
      {"skin with no muzzles", &EquipmentContent::empty, {"attacking on"}, true},
  };
  for (const DudRow& r : rows) {
    SCOPED_TRACE(r.what);
    EquipmentFixture f;
    f.options.weapon = r.weapon ? &(f.content.*r.weapon) : nullptr;
    f.Load();
    f.Frame(kDt);
    WeaponView* weapon = f.equipment->GetWeaponView();
    if (!r.weapon) {
      EXPECT_EQ(weapon, nullptr) << "no record, no weapon on the courier";
      weapon = f.engine().scene().CreateObject("Loose weapon")->AddComponent<WeaponView>();
    }
    ASSERT_NE(weapon, nullptr);
    f.Frames(7, kDt);
    const float before = weapon->GetFireTimer();
    hx::LogCapture log(false);
    f.courier->OnCanAttack();
    EXPECT_EQ(Lines(log, "attacking"), r.told);
    EXPECT_EQ(weapon->GetFireTimer(), r.timerReset ? 0 : before);
    f.Frame(kDt);
    EXPECT_TRUE(f.Bullets().empty());
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
  }
}

TEST(WeaponSkin, UpdateViewLogsAndReplacesTheSkinAndAModelWithoutRecordKeepsIt) {
  EquipmentFixture f;
  f.options.weapon = &f.content.gun;
  f.Load();
  hx::LogCapture log(false);
  f.Frame(kDt);
  WeaponView* weapon = f.equipment->GetWeaponView();
  ASSERT_NE(weapon, nullptr);
  EXPECT_EQ(Lines(log, "WeaponView."), std::vector<std::string>{"WeaponView. UpdateView: gun"});
  hx::GameObject* first = weapon->skin.Get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(weapon->weaponSkinSettings.Get(), first->GetComponent<WeaponSkinSettings>());
  log.Clear();
  weapon->UpdateView(WeaponModel());
  EXPECT_EQ(weapon->skin.Get(), first);
  EXPECT_TRUE(log.Lines().empty());
  weapon->UpdateView(WeaponModel(&f.content.twin));
  EXPECT_EQ(Lines(log, "WeaponView."), std::vector<std::string>{"WeaponView. UpdateView: twin"});
  f.Frame(kDt);
  EXPECT_EQ(weapon->transform().childCount(), 1u);
  EXPECT_EQ(weapon->weaponSkinSettings->GetBulletNodes().size(), 2u);
}

// Both record models: one change event per new record, none for the same one again.
template <class Model, class Config>
void ExpectOneEventPerNewRecord(const Config* a, const Config* b) {
  Model model;
  int events = 0;
  model.ON_CONFIG_CHANGE.Add([&](Model& m) {
    ++events;
    EXPECT_EQ(&m, &model);
  });
  const struct {
    const Config* set;
    int events;
  } steps[] = {{nullptr, 0}, {a, 1}, {a, 1}, {b, 2}, {b, 2}, {nullptr, 3}, {nullptr, 3}, {a, 4}};
  for (const auto& step : steps) {
    model.SetConfig(step.set);
    EXPECT_EQ(model.Config(), step.set);
    EXPECT_EQ(events, step.events);
  }
}

TEST(EquipmentModels, OneConfigChangeEventPerNewRecord) {
  EquipmentContent content;
  ExpectOneEventPerNewRecord<WeaponModel>(&content.gun, &content.twin);
  ExpectOneEventPerNewRecord<VehicleModel>(&content.bike, &content.scooter);
  WeaponModel weapon;
  EXPECT_FALSE(weapon.hasConfig);
  EXPECT_EQ(weapon.GetRateOfFire(), 0);
  EXPECT_EQ(weapon.GetBullet(), nullptr);
  weapon.SetConfig(&content.gun);
  EXPECT_TRUE(weapon.hasConfig);
  EXPECT_EQ(weapon.GetID(), "gun");
  EXPECT_EQ(weapon.GetRateOfFire(), 0.5f);
  EXPECT_EQ(weapon.GetRangeOfFire(), 6);
  EXPECT_EQ(weapon.GetBullet(), &content.bullet);
}

}  // namespace
}  // namespace hexpress::test
