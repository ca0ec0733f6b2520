// Loading the fixture scene: every field kind and reference kind arrives, records are one
// object each however they are named, files are read only when first named, and the scene
// wakes as one batch with its data already in place.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/AssetDatabase.h"
#include "tests/engine/data/DataTypes.h"

namespace hx::test {
namespace {

// Loads the fixture scene through a real database and reads the result back from live objects. The
// fixture registers the component types before the test body runs, since the JSON names types by
// string, and gives each test a fresh database and scene. Tests then call LoadScene, walk from
// scene.roots() to components, and compare pointers with what the same database returns for the
// same path, so identity is checked as well as content. Two side channels complete the picture:
// LogCapture holds the error lines, and the shared journal holds the order in which components
// woke.
class SceneLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterDataTestTypes();
    // The journal lives outside the fixture, so lines from an earlier test would still be in it;
    // WakesAsOneBatchWithDataInPlace compares the whole list and needs it to start empty.
    DataJournal().clear();
  }
  // The part after '#' picks one record out of a file that holds several: Item("Sword") asks for
  // "records/items.json#Sword". A record of another type comes back as null.
  const ItemConfig* Item(const char* name) { return db.Get<ItemConfig>(std::string("records/items.json#") + name); }

  // Declared before the scene, so it is destroyed after it: components hold plain pointers to
  // records that this database handed out.
  AssetDatabase db{FixtureRoot()};
  Scene scene;
};

// Gives null when Find has no match, so callers assert on the result before using it.
GameObject* Child(GameObject* go, const char* name) {
  Transform* t = go->transform().Find(name);
  return t ? &t->gameObject() : nullptr;
}

// Allows 0.0001 per axis, for transform values that may pick up rounding; plain Vec3 fields such
// as Probe's home are compared exactly.
void ExpectVec(Vec3 got, Vec3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
  EXPECT_NEAR(got.z, want.z, 1e-4f);
}

TEST_F(SceneLoad, EveryFieldKindArrives) {
  // Must exist before the load, or the lines logged by it would be missed.
  LogCapture log;
  ASSERT_TRUE(db.LoadScene(scene, "scenes/main.json"));
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
  // An ASSERT, because the indexing that follows would run past the end of a shorter list.
  ASSERT_EQ(scene.roots().size(), 6u);
  GameObject* player = scene.roots()[0];
  GameObject* enemy = scene.roots()[1];
  GameObject* backpack = Child(player, "Backpack");
  ASSERT_NE(backpack, nullptr);
  EXPECT_EQ(player->name(), "Player");
  EXPECT_EQ(player->tag(), "Player");
  ExpectVec(player->transform().localPosition(), {1, 2, 3});
  ExpectVec(player->transform().localEulerAngles(), {0, 90, 0});
  ExpectVec(player->transform().localScale(), {2, 2, 2});
  EXPECT_FALSE(backpack->activeSelf());
  EXPECT_EQ(backpack->GetComponent<Marker>()->n, 5);

  Probe* p = player->GetComponent<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->count, -7);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  // 18446744073709551615 does not fit a double, which would round it up to 2^64, so this fails if
  // the number passes through floating point on its way in.
  EXPECT_EQ(p->big, std::numeric_limits<uint64_t>::max());
  EXPECT_EQ(p->label, "player");
  EXPECT_EQ(p->offset, Vec2(0.5f, -1));
  EXPECT_EQ(p->home, Vec3(4, 5, 6));
  // 128 / 255 is about 0.502, so the exact comparison tells this channel from a plain 0.5.
  EXPECT_EQ(p->tint, (Color{1, 128 / 255.0f, 0, 128 / 255.0f}));
  EXPECT_EQ(p->size, Size::Large);
  EXPECT_EQ(p->target.Get(), enemy);
  Probe* enemyProbe = enemy->GetComponent<Probe>();
  EXPECT_EQ(p->buddy.Get(), enemyProbe);  // by the component's own id
  EXPECT_EQ(p->item, Item("Sword"));
  // Asking the database again yields the same pointer, which is what makes this comparison
  // meaningful.
  EXPECT_EQ(p->spawn, db.LoadTemplate("templates/crate.json"));
  EXPECT_EQ(p->stats.hp, 9);
  EXPECT_FLOAT_EQ(p->stats.armor, 0.25f);
  EXPECT_EQ(p->stats.item, Item("Shield"));
  EXPECT_EQ(p->stats.anchor.Get(), backpack);
  EXPECT_EQ(p->waypoints, (std::vector<Vec3>{{0, 0, 0}, {1, 0, 1}}));
  ASSERT_EQ(p->stock.size(), 2u);
  EXPECT_EQ(p->stock[0].hp, 1);
  EXPECT_EQ(p->stock[0].item, nullptr);
  auto* axe = dynamic_cast<const WeaponConfig*>(p->stock[1].item);  // a derived record in a base-typed field
  ASSERT_NE(axe, nullptr);
  EXPECT_FLOAT_EQ(axe->damage, 7.5f);
  EXPECT_EQ(axe->upgrade, Item("Sword"));
  ASSERT_EQ(p->friends.size(), 3u);
  EXPECT_EQ(p->friends[0].Get(), enemy);
  // An empty reference keeps its slot in the list; were it dropped, Backpack would move from index
  // 2 to 1.
  EXPECT_EQ(p->friends[1].Get(), nullptr);
  EXPECT_EQ(p->friends[2].Get(), backpack);
  EXPECT_EQ(p->items, (std::vector<const ItemConfig*>{Item("Shield"), Item("Sword")}));
  EXPECT_EQ(p->grid, (std::vector<std::vector<int32_t>>{{1, 2}, {3}}));

  EXPECT_FALSE(enemyProbe->enabled());
  EXPECT_EQ(enemyProbe->tint, (Color{0.25f, 0.5f, 0.75f, 1}));
  EXPECT_EQ(enemyProbe->big, 42u);
  EXPECT_EQ(enemyProbe->buddy.Get(), p);  // by the object's id: its first Probe
  EXPECT_EQ(enemyProbe->target.Get(), nullptr);
  EXPECT_EQ(enemyProbe->item, nullptr);
}

TEST_F(SceneLoad, RecordsAreOneObjectHoweverNamed) {
  LogCapture log;
  const ItemConfig* sword = Item("Sword");
  ASSERT_NE(sword, nullptr);
  EXPECT_EQ(db.LoadRecord("records/items.json#Sword"), sword);
  EXPECT_EQ(db.LoadRecord("records/./items.json#Sword"), sword);
  // "scenes/.." cancels out and the double slash collapses, leaving "records/items.json", the same
  // key as the plain spelling.
  EXPECT_EQ(db.LoadRecord("scenes/../records//items.json#Sword"), sword);
  EXPECT_EQ(sword->name(), "Sword");
  EXPECT_EQ(sword->path(), "records/items.json#Sword");
  EXPECT_EQ(sword->label, "sword");
  EXPECT_EQ(sword->price, 30);
  EXPECT_EQ(sword->tint, (Color{1, 0, 0, 1}));
  EXPECT_EQ(sword->tiers, (std::vector<int32_t>{1, 2, 3}));
  const ItemConfig* shield = Item("Shield");
  EXPECT_EQ(shield->upgrade, sword);  // within the file
  EXPECT_EQ(shield->tint, (Color{0, 0, 1, 0.5f}));
  EXPECT_EQ(shield->pickup, db.LoadTemplate("templates/crate.json"));

  const VehicleConfig* car = db.Get<VehicleConfig>("records/car.json");
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(db.Get<VehicleConfig>("records/car.json#car"), car);  // a single record is named after its file
  EXPECT_EQ(car->path(), "records/car.json");
  EXPECT_FLOAT_EQ(car->speed, 12.5f);
  // Checked before the deliberate mismatch below, so that the later list can hold exactly that one
  // line.
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});

  // The record exists and was loaded above as a VehicleConfig; asking for an unrelated type gives
  // null and a log line instead of a miscast pointer.
  EXPECT_EQ(db.Get<ItemConfig>("records/car.json"), nullptr);
  EXPECT_EQ(db.Get<ItemConfig>("records/items.json#Axe"), Item("Axe"));
  EXPECT_EQ(log.Errors(),
            std::vector<std::string>{"data/records/car.json: is of type VehicleConfig, expected ItemConfig"});
}

TEST_F(SceneLoad, RecordsAndTemplatesSurviveTheScenesThatNamedThem) {
  const ItemConfig* sword = nullptr;
  {
    Scene first;
    ASSERT_TRUE(db.LoadScene(first, "scenes/main.json"));
    sword = first.roots()[0]->GetComponent<Probe>()->item;
    first.DestroyAll();
  }
  ASSERT_TRUE(db.LoadScene(scene, "scenes/main.json"));
  // The same address after a second load means the record was kept, not built again; the label is
  // then read through the pointer taken from the first scene.
  EXPECT_EQ(scene.roots()[0]->GetComponent<Probe>()->item, sword);
  EXPECT_EQ(sword->label, "sword");
}

TEST_F(SceneLoad, FilesAreReadOnlyWhenFirstNamed) {
  LogCapture log;
  ASSERT_TRUE(db.LoadScene(scene, "scenes/main.json"));
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});  // records/broken.json is never named
  EXPECT_EQ(db.LoadRecord("records/broken.json"), nullptr);
  ASSERT_EQ(log.Errors().size(), 1u);
  // rfind with position 0 is a "starts with" test: it fixes the file and line number but leaves
  // the rest of the parser's message free.
  EXPECT_EQ(log.Errors()[0].rfind("data/records/broken.json: JSON syntax error at line 2", 0), 0u) << log.Errors()[0];
  EXPECT_EQ(db.LoadRecord("records/broken.json"), nullptr);
  EXPECT_EQ(log.Errors().size(), 1u);  // a bad file is reported once
}

TEST_F(SceneLoad, WakesAsOneBatchWithDataInPlace) {
  // The expected list has six Awake lines before the first OnEnable. Player's Awake already sees
  // its target Enemy, a later root, so references must be resolved before anything wakes. The
  // crate line after truck is the truck's cargo, which shows a parent waking ahead of its child.
  ASSERT_TRUE(db.LoadScene(scene, "scenes/main.json"));
  // Enemy is disabled (Awake, no OnEnable); Crate B is inactive (neither); Woken is the
  // template's inactive root switched on by the scene, and still waits for the batch.
  EXPECT_EQ(DataJournal(), (std::vector<std::string>{
                               "Awake player speed=2 target=Enemy",
                               "Awake enemy speed=1 target=-",
                               "Awake crate speed=1 target=Lid",
                               "Awake woken speed=1 target=Player",
                               "Awake truck speed=1 target=Cargo",
                               "Awake crate speed=1 target=Lid",
                               "OnEnable player",
                               "OnEnable crate",
                               "OnEnable woken",
                               "OnEnable truck",
                               "OnEnable crate",
                           }));
}

}  // namespace
}  // namespace hx::test
