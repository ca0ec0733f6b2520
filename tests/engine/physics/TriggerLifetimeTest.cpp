// Enter and leave stay paired whatever happens to the objects: destroyed, deactivated,
// disabled or moved while inside, or changed by the very callbacks that report them.
#include "tests/engine/physics/PhysicsFixture.h"

namespace hx::test {
namespace {

using Lines = std::vector<std::string>;
// One line per side of a contact: the object told, what happened, the other object. The tests
// compare whole lists, so the order of the two sides counts as well as their number.
const Lines kEntered{"zone enter walker", "walker enter zone"};

// Takes the first list by value, so it can be extended without touching the caller's, kEntered
// above all.
Lines Concat(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct EndCase {
  const char* name;
  std::function<void(Scene&)> act;  // with the walker resting inside the zone
  Lines atOnce;                     // contacts logged by the act itself
  Lines afterFrame;                 // contacts logged by the next frames
};

class EndTable : public PhysicsTest, public ::testing::WithParamInterface<EndCase> {};

// Rests a kinematic walker inside the zone, ends the contact by the row's act, then compares the
// log twice: straight after the act, and again after more frames.
TEST_P(EndTable, AnObjectLeavingByAnyMeansGetsExactlyOneLeave) {
  const EndCase& c = GetParam();
  GameObject* holder = scene().CreateObject("holder");
  Trigger("zone", Vec3(0));
  // The holder is the walker's parent so that one row can switch the walker off from above,
  // without touching the walker itself.
  GameObject* walker = Box("walker", Vec3(0.3f, 0, 0), Vec3(1), &holder->transform());
  Body(walker, true);
  walker->AddComponent<Probe>();
  Run(2);
  // Stops here if the enter never came, since every later list is built on it.
  ASSERT_EQ(Contacts(), kEntered);
  c.act(scene());
  // No frame has run since the act, so additional lines can only have been logged inside the act
  // itself.
  EXPECT_EQ(Contacts(), Concat(kEntered, c.atOnce)) << c.name << ": sent at once";
  // More frames than a late leave needs, so a second leave for the same contact would show up too.
  Run(5);
  EXPECT_EQ(Contacts(), Concat(Concat(kEntered, c.atOnce), c.afterFrame)) << c.name;
  EXPECT_EQ(world.touchingPairCount(), 0u) << c.name;
}

GameObject* Named(Scene& s, const char* name) { return s.Find(name); }

// An object that is destroyed or inactive is not told of the leave, so those rows expect one line,
// from the side that remains. Disabling only a collider leaves both objects active and both hear.
// Switching off reports at once; destroying, moving or removing the body reports in the frames
// that follow.
INSTANTIATE_TEST_SUITE_P(
    Ends, EndTable,
    ::testing::Values(
        EndCase{"walker destroyed", [](Scene& s) { Destroy(Named(s, "walker")); }, {}, {"zone exit walker"}},
        EndCase{"zone destroyed", [](Scene& s) { Destroy(Named(s, "zone")); }, {}, {"walker exit zone"}},
        EndCase{"walker deactivated", [](Scene& s) { Named(s, "walker")->SetActive(false); }, {"zone exit walker"}, {}},
        EndCase{"walker's parent deactivated",
                [](Scene& s) { Named(s, "holder")->SetActive(false); },
                {"zone exit walker"},
                {}},
        EndCase{"walker's collider disabled",
                [](Scene& s) { Named(s, "walker")->GetComponent<BoxCollider>()->SetEnabled(false); },
                {"zone exit walker", "walker exit zone"},
                {}},
        EndCase{"zone's collider disabled",
                [](Scene& s) { Named(s, "zone")->GetComponent<BoxCollider>()->SetEnabled(false); },
                {"zone exit walker", "walker exit zone"},
                {}},
        EndCase{"walker moved away",
                [](Scene& s) { Named(s, "walker")->transform().SetPosition(Vec3(5, 0, 0)); },
                {},
                {"zone exit walker", "walker exit zone"}},
        EndCase{"walker's body removed, leaving a static box that no static trigger meets",
                [](Scene& s) { Destroy(Named(s, "walker")->GetComponent<Rigidbody>()); },
                {},
                {"zone exit walker", "walker exit zone"}}),
    CaseName());

// The walker goes inactive, comes back in the same place and is then moved out. The seven lines
// are two enters, one leave heard by the zone alone because the walker is inactive, two enters
// again, and two leaves for the move.
TEST_F(PhysicsTest, ReactivatedInsideEntersAgainAndLeavesAgain) {
  Trigger("zone", Vec3(0));
  GameObject* walker = Walker("walker", Vec3(0.2f, 0, 0), 0);
  Run(2);
  walker->SetActive(false);
  Run(2);
  walker->SetActive(true);
  Run(2);
  walker->transform().SetPosition(Vec3(9, 0, 0));
  Run(2);
  EXPECT_EQ(Contacts(), (Lines{"zone enter walker", "walker enter zone", "zone exit walker", "zone enter walker",
                               "walker enter zone", "zone exit walker", "walker exit zone"}));
}

struct ReactCase {
  const char* name;
  std::function<void(Probe& zone, Collider& other)> onEnter;  // the zone's reaction
  Lines expected;
};

class ReactTable : public PhysicsTest, public ::testing::WithParamInterface<ReactCase> {};

// The walker starts at x = -2 and covers 5 units in 2.5 s, ending at 3. Left alone it enters near
// -1 and leaves near 1, so the log would hold all four lines; each row shows how the reaction
// changes that.
TEST_P(ReactTable, CallbacksMayChangeTheObjectsTheyAreAbout) {
  const ReactCase& c = GetParam();
  GameObject* zone = Trigger("zone", Vec3(0));
  Walker("walker", Vec3(-2, 0, 0), 2);
  // Limits the reaction to the first enter. In the row that makes a copy, the copy's own enter
  // would otherwise make another copy, and so on.
  bool once = false;
  zone->GetComponent<Probe>()->react = [&](Probe& self, Collider& other, bool enter) {
    if (enter && !once) {
      once = true;
      c.onEnter(self, other);
    }
  };
  RunSeconds(2.5f);
  EXPECT_EQ(Contacts(), c.expected) << c.name;
}

// Destroying takes effect later, so the walker still hears its enter even when the zone has just
// destroyed it. Deactivating takes effect at once: a walker switched off by the zone's callback
// hears neither enter nor leave, while the zone gets its leave.
INSTANTIATE_TEST_SUITE_P(
    Reactions, ReactTable,
    ::testing::Values(ReactCase{"destroys the other",
                                [](Probe&, Collider& o) { Destroy(&o.gameObject()); },
                                {"zone enter walker", "walker enter zone", "zone exit walker"}},
                      ReactCase{"destroys itself",
                                [](Probe& z, Collider&) { Destroy(&z.gameObject()); },
                                {"zone enter walker", "walker enter zone", "walker exit zone"}},
                      ReactCase{"deactivates the other",
                                [](Probe&, Collider& o) { o.gameObject().SetActive(false); },
                                {"zone enter walker", "zone exit walker"}},
                      ReactCase{"deactivates itself",
                                [](Probe& z, Collider&) { z.gameObject().SetActive(false); },
                                {"zone enter walker", "walker enter zone", "walker exit zone"}},
                      ReactCase{"moves the other far away",
                                [](Probe&, Collider& o) { o.transform().SetPosition(Vec3(50, 0, 0)); },
                                {"zone enter walker", "walker enter zone", "zone exit walker", "walker exit zone"}},
                      ReactCase{"creates a copy of the other, standing still inside",
                                [](Probe&, Collider& o) {
                                  GameObject* copy = Instantiate(o.gameObject());
                                  // Renamed before its first contact is reported, so its lines can
                                  // be told from the walker's.
                                  copy->SetName("copy");
                                  // A copy that walked on would leave the zone as well and add two
                                  // more lines.
                                  copy->GetComponent<Mover>()->SetEnabled(false);
                                },
                                {"zone enter walker", "walker enter zone", "zone enter copy", "copy enter zone",
                                 "zone exit walker", "walker exit zone"}}),
    CaseName());

// Both walkers start at the same x and speed, so they reach the zone in the same step and two
// enters wait to be sent. The first callback ends both contacts: w1 was already announced and gets
// its leave, w2 was not, so neither its enter nor its leave appears.
TEST_F(PhysicsTest, EntersStillWaitingAreDroppedWithTheirLeavesWhenAnEarlierCallbackEndsThem) {
  GameObject* zone = Trigger("zone", Vec3(0));
  Walker("w1", Vec3(-2, 0, 0.2f), 2);
  Walker("w2", Vec3(-2, 0, -0.2f), 2);
  zone->GetComponent<Probe>()->react = [](Probe& self, Collider&, bool enter) {
    // The reaction is called for leaves too, and deactivating w1 causes one.
    if (!enter) return;
    self.gameObject().scene().Find("w1")->SetActive(false);
    self.gameObject().scene().Find("w2")->SetActive(false);
  };
  RunSeconds(2);
  EXPECT_EQ(Contacts(), (Lines{"zone enter w1", "zone exit w1"}));
}

TEST_F(PhysicsTest, SceneUnloadDropsContactsWithoutCallbacks) {
  // The loader adds nothing and reports success, so the next scene starts empty.
  engine.SetSceneLoader([](Scene&, const std::string&) { return true; });
  Trigger("zone", Vec3(0));
  Walker("walker", Vec3(0, 0, 0), 0);
  Run(2);
  ASSERT_EQ(Contacts(), kEntered);
  engine.LoadSceneNow("next");
  EXPECT_EQ(Contacts(), kEntered);
  EXPECT_EQ(world.touchingPairCount(), 0u);
  // Emptied so that the last comparison sees only what the new scene logs.
  Contacts().clear();
  Trigger("zone", Vec3(0));
  Walker("walker", Vec3(0, 0, 0), 0);
  Run(2);
  EXPECT_EQ(Contacts(), kEntered) << "the new scene's contacts work as before";
}

// Uses no fixture, because the components must be enabled before there is a physics world to know
// of them.
TEST(PhysicsWorldLifetime, WorldAddedLaterAdoptsEnabledComponentsAndMayGoFirst) {
  Time::SetFixedDeltaTime(0.02f);
  // The log is shared between tests, so lines from an earlier one are removed first.
  Contacts().clear();
  Engine engine;
  GameObject* zone = engine.scene().CreateObject("zone");
  zone->AddComponent<BoxCollider>()->SetIsTrigger(true);
  zone->AddComponent<Probe>();
  GameObject* walker = engine.scene().CreateObject("walker");
  walker->AddComponent<BoxCollider>();
  // Without a body both colliders would be static, and a static pair reports nothing.
  walker->AddComponent<Rigidbody>()->SetIsKinematic(true);
  auto world = std::make_unique<PhysicsWorld>();
  engine.AddSystem(world.get());
  engine.Frame(0.02f);
  // Only the zone carries a Probe, so one line is the whole log.
  EXPECT_EQ(Contacts(), (Lines{"zone enter walker"}));
  // The engine was handed a bare pointer and the unique_ptr still owns the world, so it has to be
  // taken out of the engine before it is destroyed.
  engine.RemoveSystem(world.get());
  world.reset();  // components outlive it, and their later disable finds nothing to undo
  walker->SetActive(false);
  engine.Frame(0.02f);
}

}  // namespace
}  // namespace hx::test
