// Parts of a scene held back at its load: a "deferred" entry the hold policy picks is built
// with its own components, inactive, and its children come later, a few objects a frame from
// the scene's second frame, or all at once when it is activated; references into it wait for
// it, nothing in it wakes before it is shown, and the result is the same tree a whole build
// makes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/SceneFiles.h"
#include "tests/engine/data/DataTypes.h"

namespace hx::test {
namespace {

// The lookout points into both parts; the held part's own units point back out and in.
constexpr const char* kScene = R"({"objects": [
  {"id": 1, "name": "Lookout", "components": [{"type": "Probe", "label": "lookout", "target": {"ref": 21},
                                                "friends": [{"ref": 11}, {"ref": 22}]}]},
  {"id": 10, "name": "Shown", "deferred": true, "components": [{"type": "Marker", "n": 1}],
   "children": [{"id": 11, "name": "A", "components": [{"type": "Probe", "label": "a"}]}]},
  {"id": 20, "name": "Held", "deferred": true, "components": [{"type": "Marker", "n": 2}],
   "children": [
     {"id": 21, "name": "B", "children": [
       {"name": "B1"},
       {"name": "B2", "components": [{"type": "Probe", "label": "b2", "target": {"ref": 1}, "buddy": {"ref": 23}}]}]},
     {"id": 22, "name": "C", "template": "templates/sleeper.json"},
     {"name": "D", "components": [{"type": "Probe", "id": 23, "label": "d", "target": {"ref": 99}}]}]}
]})";

// Names of the tree under `o`, depth first: "Held(B(B1 B2) C(...) D)".
std::string Tree(const GameObject& o) {
  std::string out = o.name();
  if (o.transform().children().empty()) return out;
  out += "(";
  for (size_t i = 0; i < o.transform().children().size(); ++i)
    out += (i ? " " : "") + Tree(o.transform().children()[i]->gameObject());
  return out + ")";
}

bool Journaled(const std::string& line) {
  for (const std::string& l : DataJournal())
    if (l.rfind(line, 0) == 0) return true;
  return false;
}

class HeldParts : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterDataTestTypes();
    DataJournal().clear();
    db.content().AddFile("scenes/held.json", kScene);
    db.SetHoldPolicy([](const GameObject& o) {
      const Marker* m = o.GetComponent<Marker>();
      return m && m->n == 2;
    });
    InstallSceneLoader(engine, db);
    ASSERT_TRUE(engine.LoadSceneNow("scenes/held.json"));
    held = engine.scene().roots()[2];
    lookout = engine.scene().roots()[0]->GetComponent<Probe>();
    // The tree a load without a policy builds.
    AssetDatabase whole(FixtureRoot());
    whole.content().AddFile("scenes/held.json", kScene);
    Scene scene(true);
    ASSERT_TRUE(whole.LoadScene(scene, "scenes/held.json"));
    wholeTree = Tree(*scene.roots()[2]);
  }
  const std::string& WholeTree() const { return wholeTree; }
  void ExpectBuiltAndFilled() {
    Probe* b2 =
        held->transform().children()[0]->gameObject().transform().children()[1]->gameObject().GetComponent<Probe>();
    ASSERT_NE(b2, nullptr);
    EXPECT_EQ(lookout->target.Get(), &held->transform().children()[0]->gameObject());
    ASSERT_EQ(lookout->friends.size(), 2u);
    EXPECT_EQ(lookout->friends[1].Get(), &held->transform().children()[1]->gameObject());
    EXPECT_EQ(b2->target.Get(), &lookout->gameObject());
    EXPECT_EQ(b2->buddy.Get(), held->transform().children()[2]->gameObject().GetComponent<Probe>())
        << "forward, inside";
    EXPECT_EQ(Tree(*held), WholeTree());
  }

  AssetDatabase db{FixtureRoot()};
  Engine engine;
  GameObject* held = nullptr;
  Probe* lookout = nullptr;
  std::string wholeTree;
};

TEST_F(HeldParts, WaitInactiveAndComeAFewObjectsAFrameAfterTheFirst) {
  LogCapture log;
  EXPECT_EQ(Tree(*engine.scene().roots()[1]), "Shown(A)") << "not picked: built whole";
  EXPECT_EQ(Tree(*held), "Held");
  EXPECT_TRUE(held->held());
  EXPECT_FALSE(held->activeSelf());
  EXPECT_EQ(lookout->target.Get(), nullptr) << "into the held part: empty until it is built";
  EXPECT_EQ(lookout->friends[0].Get(), &engine.scene().roots()[1]->transform().children()[0]->gameObject());
  EXPECT_EQ(lookout->friends[1].Get(), nullptr);
  EXPECT_TRUE(Journaled("Awake lookout"));
  EXPECT_TRUE(Journaled("Awake a"));

  std::vector<std::string> built;
  Connection c = engine.scene().heldPartBuilt.Connect([&](GameObject& root) { built.push_back(Tree(root)); });
  engine.SetHeldObjectsPerFrame(2);
  engine.Frame(0.02f);
  EXPECT_EQ(Tree(*held), "Held") << "the first frame waits for none of it";
  int frames = 1;
  while (held->held() && frames < 50) {
    engine.Frame(0.02f);
    ++frames;
    if (held->held()) {
      EXPECT_EQ(lookout->target.Get(), nullptr) << "filled with the whole part only";
    }
  }
  EXPECT_GT(frames, 3) << "spread over frames";
  EXPECT_FALSE(engine.scene().HasHeldParts());
  ExpectBuiltAndFilled();
  EXPECT_EQ(built, std::vector<std::string>{WholeTree()}) << "told once, complete";
  EXPECT_FALSE(held->activeSelf()) << "built, still hidden";
  EXPECT_FALSE(Journaled("Awake b2")) << "nothing wakes before it is shown";
  EXPECT_EQ(log.Errors(),
            std::vector<std::string>{"data/scenes/held.json: objects[2].children[2].components[0].target: "
                                     "no object or component has id 99"});

  held->SetActive(true);
  EXPECT_TRUE(Journaled("Awake b2 speed=1 target=Lookout"));
  EXPECT_TRUE(Journaled("OnEnable b2"));
}

TEST_F(HeldParts, ActivationBuildsWhatIsLeftBeforeItWakes) {
  engine.SetHeldObjectsPerFrame(2);
  for (int i = 0; i < 3; ++i) engine.Frame(0.02f);
  ASSERT_TRUE(held->held());
  ASSERT_NE(Tree(*held), "Held") << "part way through";
  int told = 0;
  Connection c = engine.scene().heldPartBuilt.Connect([&](GameObject&) { ++told; });
  held->SetActive(true);
  EXPECT_FALSE(held->held());
  EXPECT_TRUE(held->activeInHierarchy());
  ExpectBuiltAndFilled();
  EXPECT_EQ(told, 1);
  // Awake saw its reference already filled.
  EXPECT_TRUE(Journaled("Awake b2 speed=1 target=Lookout"));
  engine.Frame(0.02f);
  EXPECT_EQ(Tree(*held), WholeTree()) << "nothing built twice";
}

TEST_F(HeldParts, AReferrerDestroyedOrASceneReloadedBeforeThePartIsBuiltIsNoFault) {
  LogCapture log;
  engine.scene().Destroy(&lookout->gameObject());
  engine.SetHeldObjectsPerFrame(0);
  engine.Frame(0.02f);
  engine.Frame(0.02f);
  ASSERT_TRUE(held->held());
  held->SetActive(true);  // its filling of the destroyed lookout's fields is skipped
  EXPECT_FALSE(held->held());
  engine.ReloadScene();
  engine.Frame(0.02f);  // a fresh load, held again
  ASSERT_TRUE(engine.scene().roots()[2]->held());
  engine.ReloadScene();  // the old load's parts go with it, unbuilt
  engine.Frame(0.02f);
  ASSERT_TRUE(engine.scene().roots()[2]->held());
  engine.SetHeldObjectsPerFrame(1000);
  engine.Frame(0.02f);
  engine.Frame(0.02f);
  EXPECT_FALSE(engine.scene().roots()[2]->held());
  EXPECT_EQ(log.Errors().size(), 2u) << "the missing id, once per build of its part";
}

// A dormant scene (a dump of the file) never wakes, so it is built whole even with a policy.
TEST_F(HeldParts, ADormantSceneIsBuiltWhole) {
  Scene dormant(true);
  ASSERT_TRUE(db.LoadScene(dormant, "scenes/held.json"));
  EXPECT_FALSE(dormant.HasHeldParts());
  EXPECT_EQ(Tree(*dormant.roots()[2]), WholeTree());
  EXPECT_TRUE(dormant.roots()[2]->activeSelf());
}

TEST(HeldPartsWithout, APolicyEveryEntryIsBuiltWhole) {
  RegisterDataTestTypes();
  AssetDatabase db(FixtureRoot());
  db.content().AddFile("scenes/held.json", kScene);
  db.content().AddFile("scenes/bad.json", R"({"objects": [{"deferred": 3, "children": [{}]}]})");
  LogCapture log;
  Scene scene(true);
  ASSERT_TRUE(db.LoadScene(scene, "scenes/held.json"));
  EXPECT_FALSE(scene.HasHeldParts());
  EXPECT_FALSE(scene.roots()[2]->held());
  EXPECT_TRUE(scene.roots()[2]->activeSelf());
  EXPECT_EQ(scene.roots()[2]->transform().children().size(), 3u);
  Scene bad(true);
  ASSERT_TRUE(db.LoadScene(bad, "scenes/bad.json"));
  EXPECT_EQ(bad.roots()[0]->transform().children().size(), 1u);
  ASSERT_EQ(log.Errors().size(), 2u);
  EXPECT_EQ(log.Errors()[1], "data/scenes/bad.json: objects[0].deferred: expected true or false");
}

}  // namespace
}  // namespace hx::test
