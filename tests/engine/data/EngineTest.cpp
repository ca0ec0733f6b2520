// The data layer inside the running engine: scenes loaded and reloaded through the engine's
// loader (records stay, objects are built afresh), and dumps of objects and asset files.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Dump.h"
#include "engine/data/SceneFiles.h"
#include "tests/engine/data/DataTypes.h"

namespace hx::test {
namespace {

// Loads scenes, templates and records from the fixture folder through an asset database, then
// compares live objects or dumped text with exact expectations. Each test gets its own database,
// while the type registry and the Probe journal are shared by the whole process. The reload tests
// install the database as the engine's scene loader, and the dump tests use it directly.
// LogCapture collects the errors, so a test can demand none or an exact list.
class DataEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterDataTestTypes();
    // The journal is a static list that outlives each test; entries left by an earlier one would
    // break the checks on its first entry and on its being empty.
    DataJournal().clear();
  }
  AssetDatabase db{FixtureRoot()};
};

TEST_F(DataEngine, ReloadBuildsTheSceneAgain) {
  Engine engine;
  InstallSceneLoader(engine, db);
  LogCapture log;
  ASSERT_TRUE(engine.LoadSceneNow("scenes/main.json"));
  // Counted before Extra is added, so an equal count after the reload shows that Extra is gone and
  // nothing was built twice.
  const size_t objects = engine.scene().objectCount();
  GameObject* player = engine.scene().Find("Player");
  ASSERT_NE(player, nullptr);
  // The raw player pointer dangles once the reload destroys the object; the Ref reads as null
  // instead, so it can still be asked afterwards.
  Ref<GameObject> oldPlayer = player;
  Probe* probe = player->GetComponent<Probe>();
  const ItemConfig* sword = probe->item;
  // Differs from the 2.5 in the scene file, so a reload that kept the old component would show.
  probe->speed = 40;
  engine.scene().CreateObject("Extra");
  engine.Frame(0.02f);
  // Drops the entries of the first load, so that front() below is the first Awake of the reload.
  DataJournal().clear();

  engine.ReloadScene();
  EXPECT_EQ(engine.scene().Find("Player"), oldPlayer.Get());  // not before the end of the frame
  engine.Frame(0.02f);
  EXPECT_EQ(oldPlayer.Get(), nullptr);
  EXPECT_EQ(engine.scene().path(), "scenes/main.json");
  EXPECT_EQ(engine.scene().objectCount(), objects);
  EXPECT_EQ(engine.scene().Find("Extra"), nullptr);
  Probe* again = engine.scene().Find("Player")->GetComponent<Probe>();
  EXPECT_FLOAT_EQ(again->speed, 2.5f);
  EXPECT_EQ(again->item, sword);  // records outlive the scene
  EXPECT_EQ(again->target.Get(), engine.scene().Find("Enemy"));
  // Awake prints speed cast to int, hence 2 for 2.5. The target's name shows that references were
  // already resolved when Awake ran.
  EXPECT_EQ(DataJournal().front(), "Awake player speed=2 target=Enemy");
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

TEST_F(DataEngine, LoadingAMissingSceneLeavesItEmpty) {
  Engine engine;
  InstallSceneLoader(engine, db);
  LogCapture log;
  EXPECT_FALSE(engine.LoadSceneNow("scenes/none.json"));
  EXPECT_EQ(engine.scene().objectCount(), 0u);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"data/scenes/none.json: no such file"});
}

TEST_F(DataEngine, DumpShowsEveryFieldAndWhatReferencesPointAt) {
  // Covers the cases a dump must tell apart: a reference to an object defined later (id 2), a
  // component reference given by object id (buddy), null inside a list, nested and empty lists,
  // and fields left at their defaults. The value of big is above the signed 64-bit range and is
  // written as a string, since a double would round it.
  db.content().AddFile("scenes/d.json", R"({"objects": [
    {"id": 1, "name": "Hero", "tag": "Player", "position": [1, 0.5, -2], "rotation": [0, 90, 0],
     "components": [
       {"type": "Probe", "enabled": false, "label": "a \"b\"", "target": {"ref": 2}, "buddy": {"ref": 1},
        "item": "records/items.json#Sword", "spawn": "templates/sleeper.json", "size": "Medium",
        "big": "12345678901234567890", "tint": "#FF0000", "stats": {"hp": 3},
        "stock": [{"item": "records/items.json#Axe"}], "friends": [{"ref": 2}, null], "grid": [[1], []]}],
     "children": [{"id": 2, "name": "Pet", "active": false, "components": [{"type": "Marker", "n": -4}]}]}
  ]})");
  Scene scene(true);
  ASSERT_TRUE(db.LoadScene(scene, "scenes/d.json"));
  std::ostringstream out;
  DumpObject(*scene.roots()[0], out);
  // The whole text must match, so field order follows Probe::Describe and defaults are printed
  // too: the stock entry names only its item, yet shows hp 1 and armor 0. The colour gains an
  // alpha of 1, and the child is indented one level below its parent.
  EXPECT_EQ(out.str(), R"("Hero" tag=Player
  Transform position=[1, 0.5, -2] rotation=[0, 90, 0] scale=[1, 1, 1]
  Probe disabled
    flag: false
    count: 0
    speed: 1
    big: 12345678901234567890
    label: "a \"b\""
    offset: [0, 0]
    home: [0, 0, 0]
    tint: [1, 0, 0, 1]
    size: Medium
    target: "Pet"
    buddy: Probe on "Hero"
    item: records/items.json#Sword
    spawn: templates/sleeper.json
    stats:
      hp: 3
      armor: 0
      item: null
      anchor: null
    waypoints: []
    stock:
      [0]:
        hp: 1
        armor: 0
        item: records/items.json#Axe
        anchor: null
    friends: ["Pet", null]
    items: []
    grid: [[1], []]
  "Pet" inactive
    Transform position=[0, 0, 0] rotation=[0, 0, 0] scale=[1, 1, 1]
    Marker
      n: -4
)");
}

TEST_F(DataEngine, DumpAssetReadsScenesTemplatesAndRecords) {
  LogCapture log;
  std::ostringstream tpl, scene, records;
  ASSERT_TRUE(DumpAsset("templates/truck.json", tpl, db));
  // rfind with position 0 can match only at the start, so this checks the prefix and leaves the
  // rest of the dump free.
  EXPECT_EQ(tpl.str().rfind("template templates/truck.json\n\"Truck\"\n", 0), 0u) << tpl.str();
  EXPECT_NE(tpl.str().find("    target: \"Cargo\"\n"), std::string::npos) << tpl.str();
  ASSERT_TRUE(DumpAsset("scenes/main.json", scene, db));
  EXPECT_EQ(scene.str().rfind("scene scenes/main.json\n\"Player\" tag=Player\n", 0), 0u) << scene.str();
  EXPECT_NE(scene.str().find("\n\"Crate B\" tag=Loot inactive\n"), std::string::npos);
  // SetUp emptied the journal and Probe writes to it from Awake and OnEnable, so one woken Probe
  // in either dump would show here.
  EXPECT_TRUE(DataJournal().empty());  // nothing woken for a dump
  ASSERT_TRUE(DumpAsset("records/items.json", records, db));
  EXPECT_NE(records.str().find("record records/items.json#Shield ItemConfig\n  label: \"shield\"\n"), std::string::npos)
      << records.str();
  EXPECT_NE(records.str().find("  upgrade: records/items.json#Sword\n  pickup: templates/crate.json\n"),
            std::string::npos);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
  std::ostringstream none;
  EXPECT_FALSE(DumpAsset("scenes/none.json", none, db));
  EXPECT_FALSE(DumpAsset("../x.json", none, db));
  // Both dumps fail, but with different messages: a path that climbs out of the content root is
  // refused as such, not reported as a missing file.
  EXPECT_EQ(log.Errors(), (std::vector<std::string>{"data/scenes/none.json: no such file",
                                                    "data: path \"../x.json\" is outside the content root"}));
}

}  // namespace
}  // namespace hx::test
