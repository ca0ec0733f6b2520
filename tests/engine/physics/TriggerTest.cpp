// Trigger contacts as objects pass through each other: exactly one enter and one leave, at
// the step the boxes start and stop overlapping; which kinds of collider meet; tags
// compared on contact; contacts of a body made of child colliders.
#include <set>
#include <utility>

#include "engine/core/Random.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace hx::test {
namespace {

using Lines = std::vector<std::string>;
// The log of a complete pass when both objects carry a Probe: two enters, then two leaves, the
// zone heard first each time.
const Lines kPassedThrough{"zone enter walker", "walker enter zone", "zone exit walker", "walker exit zone"};

TEST_F(PhysicsTest, WalkingThroughATriggerEntersOnceAndLeavesOnceAtTheOverlapEdges) {
  GameObject* zone = Trigger("zone", Vec3(0));
  GameObject* walker = Walker("walker", Vec3(-3, 0, 0), 2);
  std::vector<float> at;
  // Called for the enter and for the leave alike, so the first entry is where the walker was on
  // entering and the second where it was on leaving.
  zone->GetComponent<Probe>()->react = [&](Probe&, Collider& other, bool) {
    at.push_back(other.transform().position().x);
  };
  // At 2 units a second the walker goes from -3 to 3, clear of the zone on the far side.
  RunSeconds(3);
  EXPECT_EQ(Contacts(), kPassedThrough);
  ASSERT_EQ(at.size(), 2u);
  // Unit boxes overlap while |x| < 1; each step moves the walker 0.04.
  EXPECT_GE(at[0], -1.0f - 1e-4f);
  // Fifty steps of 0.04 bring the walker to -1 exactly, where rounding decides whether that step
  // or the next counts as the first overlap. The small tolerance accepts both, and the leave at 1
  // or 1.04 likewise.
  EXPECT_LT(at[0], -0.96f + 1e-4f);
  EXPECT_GT(at[1], 1.0f - 1e-4f);
  EXPECT_LE(at[1], 1.04f + 1e-4f);
  EXPECT_EQ(world.touchingPairCount(), 0u);
  (void)walker;
}

enum class Kind { KinematicSolid, KinematicTrigger, DynamicSolid, DynamicTrigger, StaticSolid, StaticTrigger };

struct MeetCase {
  const char* name;
  Kind walker;
  Kind zone;
  bool meet;
  bool ignoreLayers = false;
};

class MeetTable : public PhysicsTest, public ::testing::WithParamInterface<MeetCase> {
 protected:
  // Builds one side of a pair. Kinds with a dynamic body are moved by that body's velocity; the
  // others, static ones included, are moved by a Mover.
  GameObject* Make(const std::string& name, Kind kind, Vec3 at, bool moving) {
    GameObject* go = Box(name, at);
    go->AddComponent<Probe>();
    go->GetComponent<BoxCollider>()->SetIsTrigger(kind == Kind::KinematicTrigger || kind == Kind::DynamicTrigger ||
                                                  kind == Kind::StaticTrigger);
    const Vec3 velocity(2, 0, 0);
    if (kind == Kind::DynamicSolid || kind == Kind::DynamicTrigger) {
      Rigidbody* rb = Body(go);
      // With gravity on, the walker would drop while crossing and could miss the zone, which stays
      // at y = 0.
      rb->SetUseGravity(false);
      if (moving) rb->SetVelocity(velocity);
    } else {
      if (kind == Kind::KinematicSolid || kind == Kind::KinematicTrigger) Body(go, true);
      if (moving) go->AddComponent<Mover>()->velocity = velocity;
    }
    return go;
  }
};

// Sends a walker of one kind through a resting zone of another and expects either the full log of
// a pass or an empty one.
TEST_P(MeetTable, PassingThroughReportsOnlyPairsThatMeet) {
  const MeetCase& c = GetParam();
  Make("zone", c.zone, Vec3(0), false);
  GameObject* walker = Make("walker", c.walker, Vec3(-3, 0, 0), true);
  if (c.ignoreLayers) {
    walker->GetComponent<BoxCollider>()->SetLayer(3);
    // The zone is left on the layer it was made with, here taken to be 0, so ignoring 3 against 0
    // covers this pair.
    world.IgnoreLayerCollision(3, 0);
  }
  RunSeconds(3);
  // An empty log means something only if the walker really went through. It should end near x = 3,
  // and anything past 2 is clear of the zone.
  EXPECT_GT(walker->transform().position().x, 2.0f) << c.name << ": the walker should have passed";
  EXPECT_EQ(Contacts(), c.meet ? kPassedThrough : Lines{}) << c.name;
}

// The rows follow one rule: a pair reports when at least one side is a trigger and at least one
// side has a body. Two static colliders fail the second half, two solids the first, and ignored
// layers silence a pair that would otherwise report.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MeetTable,
    ::testing::Values(
        MeetCase{"kinematic solid, static trigger", Kind::KinematicSolid, Kind::StaticTrigger, true},
        MeetCase{"kinematic trigger, static trigger", Kind::KinematicTrigger, Kind::StaticTrigger, true},
        MeetCase{"kinematic trigger, kinematic trigger", Kind::KinematicTrigger, Kind::KinematicTrigger, true},
        MeetCase{"kinematic solid, kinematic trigger", Kind::KinematicSolid, Kind::KinematicTrigger, true},
        MeetCase{"kinematic trigger, static solid", Kind::KinematicTrigger, Kind::StaticSolid, true},
        MeetCase{"dynamic solid, static trigger", Kind::DynamicSolid, Kind::StaticTrigger, true},
        MeetCase{"dynamic trigger, static solid", Kind::DynamicTrigger, Kind::StaticSolid, true},
        MeetCase{"static solid, static trigger", Kind::StaticSolid, Kind::StaticTrigger, false},
        MeetCase{"static trigger, static trigger", Kind::StaticTrigger, Kind::StaticTrigger, false},
        MeetCase{"kinematic solid, static solid", Kind::KinematicSolid, Kind::StaticSolid, false},
        MeetCase{"kinematic solid, kinematic solid", Kind::KinematicSolid, Kind::KinematicSolid, false},
        MeetCase{"layers that ignore each other", Kind::KinematicSolid, Kind::StaticTrigger, false, true}),
    CaseName());

// Counts contacts whose other collider carries a tag, by its own object and by its body's.
class TagCounter : public Component {
  HX_TYPE(TagCounter, Component)

 public:
  std::string wanted = "Player";
  int byObject = 0, byBody = 0, exits = 0;
  void OnTriggerEnter(Collider& other) override {
    if (other.gameObject().CompareTag(wanted)) ++byObject;
    // A collider without a body gives null here, so that is checked before the tag is compared.
    if (other.attachedRigidbody() && other.attachedRigidbody()->CompareTag(wanted)) ++byBody;
  }
  // Compares only the collider's own object, which is why the test expects as many exits as
  // byObject.
  void OnTriggerExit(Collider& other) override {
    if (other.gameObject().CompareTag(wanted)) ++exits;
  }
};

struct TagCase {
  const char* name;
  const char* rootTag;
  const char* childTag;  // null: the collider is on the root
  int byObject, byBody;
};

// Sends a tagged body through the zone, its collider either on the body's object or on a child
// with a tag of its own.
class TagTable : public PhysicsTest, public ::testing::WithParamInterface<TagCase> {};

TEST_P(TagTable, ContactsCompareTheOtherCollidersTag) {
  const TagCase& c = GetParam();
  GameObject* zone = Trigger("zone", Vec3(0));
  auto* counter = zone->AddComponent<TagCounter>();
  GameObject* root = scene().CreateObject("courier");
  root->transform().SetPosition(Vec3(-3, 0, 0));
  root->SetTag(c.rootTag);
  Body(root, true);
  root->AddComponent<Mover>()->velocity = Vec3(2, 0, 0);
  if (c.childTag) {
    // Positions given to Box are in the world even with a parent, so -3 puts the bag right on the
    // root.
    GameObject* child = Box("bag", Vec3(-3, 0, 0), Vec3(1), &root->transform());
    child->SetTag(c.childTag);
  } else {
    root->AddComponent<BoxCollider>();
  }
  RunSeconds(3);
  EXPECT_EQ(counter->byObject, c.byObject) << c.name;
  EXPECT_EQ(counter->byBody, c.byBody) << c.name;
  EXPECT_EQ(counter->exits, c.byObject) << c.name;
}

// The last two rows tell the two counts apart: the collider's object and its body's object carry
// different tags, so exactly one of the counts rises. Tags are compared with case, so "player" is
// not "Player".
INSTANTIATE_TEST_SUITE_P(Tags, TagTable,
                         ::testing::Values(TagCase{"player", "Player", nullptr, 1, 1},
                                           TagCase{"untagged", "Untagged", nullptr, 0, 0},
                                           TagCase{"another tag", "Parcel", nullptr, 0, 0},
                                           TagCase{"tag differs in case", "player", nullptr, 0, 0},
                                           TagCase{"player body, untagged child collider", "Player", "Untagged", 0, 1},
                                           TagCase{"untagged body, player child collider", "Untagged", "Player", 1, 0}),
                         CaseName());

// The cart has the body and the Probe but no collider. The zone names the child that touched it,
// while the cart hears of the contact on its child's behalf. The left box spans x from -1.5 to
// -0.5 and passes beside the zone, which starts at 0.5.
TEST_F(PhysicsTest, ChildColliderOfABodyIsTheOneReportedAndItsBodyHearsToo) {
  Trigger("zone", Vec3(1, 0, 0));
  GameObject* cart = scene().CreateObject("cart");
  cart->transform().SetPosition(Vec3(0, 0, -3));
  Body(cart, true);
  cart->AddComponent<Mover>()->velocity = Vec3(0, 0, 2);
  cart->AddComponent<Probe>();
  Box("left", Vec3(-1, 0, -3), Vec3(1), &cart->transform());
  Box("right", Vec3(1, 0, -3), Vec3(1), &cart->transform());
  RunSeconds(3);
  EXPECT_EQ(Contacts(), (Lines{"zone enter right", "cart enter zone", "zone exit right", "cart exit zone"}));
}

TEST_F(PhysicsTest, TriggerOnABodyDoesNotMeetTheBodysOwnColliders) {
  GameObject* courier = Box("courier", Vec3(0));
  Body(courier, true);
  courier->AddComponent<Probe>();
  // Three units wide around a unit box, so the trigger encloses its own body's collider from the
  // start.
  GameObject* reach = Box("reach", Vec3(0), Vec3(3), &courier->transform());
  reach->GetComponent<BoxCollider>()->SetIsTrigger(true);
  Run(3);
  EXPECT_EQ(Contacts(), Lines{});
  // The parcel's near face is at x = 0.7, inside the reach's 1.5 but beyond the courier's own 0.5.
  Box("parcel", Vec3(1.2f, 0, 0));  // static: met only by the body's trigger
  Run(2);
  EXPECT_EQ(Contacts(), (Lines{"courier enter parcel"}));
}

TEST_F(PhysicsTest, BodyAsleepInsideATriggerStaysInside) {
  Ground();
  Trigger("zone", Vec3(0, 1, 0), Vec3(3, 2, 3));
  GameObject* crate = Box("crate", Vec3(0, 4, 0));
  Rigidbody* rb = Body(crate);
  RunSeconds(6);
  // If the crate were still awake, the checks below would show nothing about sleeping bodies.
  ASSERT_TRUE(rb->IsSleeping());
  EXPECT_EQ(Contacts(), (Lines{"zone enter crate"}));
  EXPECT_EQ(world.touchingPairCount(), 1u);
}

// Keeps the pairs its object is in, from its own callbacks: the set game code would see.
class PairBook : public Component {
  HX_TYPE(PairBook, Component)

 public:
  // Owned by the test and shared by all boxes; it must be set before the first contact.
  std::set<std::pair<std::string, std::string>>* touching = nullptr;
  Vec3 velocity{0};
  void FixedUpdate() override {
    Vec3 p = transform().position() + velocity * Time::DeltaTime();
    // Turns back at 4 on x and z. The position may overshoot by one step, and the reversed
    // velocity undoes that on the next.
    for (int axis : {0, 2})
      if (std::abs(p[axis]) > 4) velocity[axis] = -velocity[axis];
    transform().SetPosition(p);
  }
  void OnTriggerEnter(Collider& other) override {
    // Both boxes of a pair get the callback. Only the one with the smaller name writes it down, so
    // each pair is stored once.
    if (name() < other.name()) {
      EXPECT_TRUE(touching->insert({name(), other.name()}).second) << "entered twice";
    }
  }
  void OnTriggerExit(Collider& other) override {
    if (name() < other.name()) {
      EXPECT_EQ(touching->erase({name(), other.name()}), 1u) << "left without entering";
    }
  }
};

// Checks the reported pairs against plain geometry after every step: 780 pairs over 300 steps.
TEST_F(PhysicsTest, CrowdOfMovingTriggersTouchesExactlyWhenTheBoxesOverlap) {
  Random::Seed(7);
  std::set<std::pair<std::string, std::string>> touching;
  std::vector<GameObject*> boxes;
  for (int i = 0; i < 40; ++i) {
    // Numbering from 100 keeps every name at three digits, so names sort in the order of creation.
    // The lookup below relies on it: the box with the lower index has the smaller name, as
    // PairBook stores it.
    GameObject* b = Box("b" + std::to_string(100 + i), Vec3(Random::Range(-4.f, 4.f), 0, Random::Range(-4.f, 4.f)));
    b->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Body(b, true);
    auto* book = b->AddComponent<PairBook>();
    book->touching = &touching;
    float a = Random::Range(0.f, 6.2832f);
    book->velocity = Random::Range(0.5f, 3.f) * Vec3(std::cos(a), 0, std::sin(a));
    boxes.push_back(b);
  }
  int overlapping = 0;
  for (int step = 0; step < 300; ++step) {
    Run(1);
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        Vec3 d = glm::abs(boxes[i]->transform().position() - boxes[j]->transform().position());
        float gap = std::max(d.x, d.z);           // unit boxes overlap while both offsets are below 1
        if (std::abs(gap - 1) < 1e-3f) continue;  // grazing: either answer is right
        bool expected = gap < 1;
        bool reported = touching.count({boxes[i]->name(), boxes[j]->name()}) > 0;
        ASSERT_EQ(reported, expected) << boxes[i]->name() << "-" << boxes[j]->name() << " at step " << step
                                      << ", offsets " << Str(d);
        overlapping += expected;
      }
  }
  EXPECT_GT(overlapping, 1000) << "the crowd should be dense enough to test anything";
  // The world's own count must agree with the set built from callbacks alone.
  EXPECT_EQ(world.touchingPairCount(), touching.size());
}

}  // namespace
}  // namespace hx::test
