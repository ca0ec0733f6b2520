// References that empty on destruction, and Instantiate's deep copy with internal
// references remapped to the copy while outside references stay as they are.
#include <gtest/gtest.h>

#include "engine/core/Api.h"
#include "engine/core/Engine.h"

namespace hx::test {
namespace {

// A plain value type holding a reference. Linker stores it both directly and in a vector, so
// remapping has to descend into models and into lists of models.
struct Waypoint {
  HX_MODEL(Waypoint)
 public:
  Vec3 at{0, 0, 0};
  Ref<GameObject> marker;
  static void Describe(auto& t) {
    t.Field("at", &Waypoint::at);
    t.Field("marker", &Waypoint::marker);
  }
};

// Carries one field for each shape a reference can take here: to an object, to a component, in a
// list, inside a model, and inside a list of models. Describe names each of these fields.
class Linker : public Component {
  HX_TYPE(Linker, Component)

 public:
  int32_t count = 0;
  std::string word;
  Ref<GameObject> target;
  Ref<Linker> peer;
  std::vector<Ref<GameObject>> many;
  Waypoint waypoint;
  std::vector<Waypoint> route;
  static void Describe(auto& t) {
    t.Field("count", &Linker::count);
    t.Field("word", &Linker::word);
    t.Field("target", &Linker::target);
    t.Field("peer", &Linker::peer);
    t.Field("many", &Linker::many);
    t.Field("waypoint", &Linker::waypoint);
    t.Field("route", &Linker::route);
  }
};

TEST(References, EmptyOnceTheObjectIsDestroyed) {
  Engine engine;
  GameObject* go = engine.scene().CreateObject("x");
  Linker* l = go->AddComponent<Linker>();
  Ref<GameObject> refGo = go;
  Ref<Linker> refL = l;
  // A reference to a derived component converts to one of its base and still compares equal to the
  // original.
  Ref<Component> asBase = refL;
  EXPECT_EQ(refL.Get(), l);
  EXPECT_TRUE(asBase == refL);
  Destroy(go);
  // Destroy is followed by a frame before the references are checked; the raw pointers go and l
  // must not be dereferenced after this.
  engine.Frame(0.02f);
  EXPECT_FALSE(refGo);
  EXPECT_FALSE(refL);
  // An emptied reference equals both nullptr and a default-constructed one, so callers need not
  // tell "destroyed" from "never set".
  EXPECT_TRUE(refL == nullptr);
  EXPECT_TRUE(refL == Ref<Linker>());
  // A new object in the freed slot is not mistaken for the old one.
  GameObject* other = engine.scene().CreateObject("y");
  EXPECT_FALSE(refGo);
  EXPECT_NE(refGo.Get(), other);
}

// A two-object tree, root and child, beside an unrelated object. The Linkers on root and child
// refer to each other, to their own tree and to outside, so one copy meets both references that
// must move and references that must stay.
struct Fixture {
  Engine engine;
  GameObject* outside = nullptr;
  GameObject* root = nullptr;
  GameObject* child = nullptr;

  Fixture() {
    Scene& s = engine.scene();
    outside = s.CreateObject("outside");
    root = s.CreateObject("root");
    child = s.CreateObject("child", &root->transform());
    child->transform().SetLocalPosition({1, 2, 3});
    auto* a = root->AddComponent<Linker>();
    auto* b = child->AddComponent<Linker>();
    a->count = 7;
    a->word = "hello";
    a->target = child;
    a->peer = b;
    // One list mixes a reference into the tree, one leaving it and one back to the object that
    // owns the list.
    a->many = {child, outside, root};
    a->waypoint.marker = child;
    a->route = {Waypoint{{1, 0, 0}, outside}, Waypoint{{2, 0, 0}, root}};
    b->target = outside;
    // Closes a cycle between the two Linkers: whichever is copied first refers to one that has yet
    // to be copied.
    b->peer = a;
  }
};

TEST(Instantiate, CopiesFieldsAndRemapsReferencesIntoTheCopy) {
  Fixture f;
  GameObject* copy = Instantiate(*f.root);
  ASSERT_NE(copy, f.root);
  auto* a = copy->GetComponent<Linker>();
  ASSERT_EQ(copy->transform().childCount(), 1u);
  // The copied child is reached through the hierarchy, not through a reference, so it can serve as
  // an independent yardstick for the remapped fields below.
  GameObject* copyChild = &copy->transform().GetChild(0)->gameObject();
  auto* b = copyChild->GetComponent<Linker>();
  EXPECT_EQ(a->count, 7);
  EXPECT_EQ(a->word, "hello");
  EXPECT_EQ(a->target.Get(), copyChild);
  EXPECT_EQ(a->peer.Get(), b);
  EXPECT_EQ(b->peer.Get(), a);
  EXPECT_EQ(b->target.Get(), f.outside) << "outside references stay";
  ASSERT_EQ(a->many.size(), 3u);
  // The source list child, outside, root must come out as copied child, outside, copy, with its
  // order kept.
  EXPECT_EQ(a->many[0].Get(), copyChild);
  EXPECT_EQ(a->many[1].Get(), f.outside);
  EXPECT_EQ(a->many[2].Get(), copy);
  EXPECT_EQ(a->waypoint.marker.Get(), copyChild) << "references inside models are remapped";
  EXPECT_EQ(a->route[0].marker.Get(), f.outside);
  EXPECT_EQ(a->route[1].marker.Get(), copy);
  EXPECT_EQ(copyChild->transform().localPosition(), Vec3(1, 2, 3));
}

TEST(Instantiate, CopiesAreIndependent) {
  Fixture f;
  GameObject* c1 = Instantiate(*f.root);
  GameObject* c2 = Instantiate(*f.root);
  auto* l1 = c1->GetComponent<Linker>();
  auto* l2 = c2->GetComponent<Linker>();
  l1->count = 100;
  // Writing into a nested element shows that the list itself was copied: the second copy still
  // reads 1, 0, 0 there.
  l1->route[0].at = {9, 9, 9};
  EXPECT_EQ(l2->count, 7);
  EXPECT_EQ(l2->route[0].at, Vec3(1, 0, 0));
  // Each copy has its own child, so the two remapped targets differ.
  EXPECT_NE(l1->target.Get(), l2->target.Get());
  EXPECT_EQ(f.root->GetComponent<Linker>()->count, 7);
}

TEST(Instantiate, PlacementOverloads) {
  Fixture f;
  GameObject* parent = f.engine.scene().CreateObject("parent");
  parent->transform().SetPosition({10, 0, 0});
  f.root->transform().SetPosition({0, 5, 0});
  // With false the root's position is kept as the local one: 0, 5, 0 under a parent at 10, 0, 0
  // gives 10, 5, 0 in the world.
  GameObject* local = Instantiate(*f.root, &parent->transform(), false);
  EXPECT_EQ(local->transform().localPosition(), Vec3(0, 5, 0));
  EXPECT_EQ(local->transform().position(), Vec3(10, 5, 0));
  // With true the world position is kept instead, so the parent's offset of 10 does not show.
  GameObject* world = Instantiate(*f.root, &parent->transform(), true);
  EXPECT_EQ(world->transform().position(), Vec3(0, 5, 0));
  // A turn of 90 degrees about y leaves forward along positive x; the tolerance absorbs float
  // rounding.
  GameObject* placed = Instantiate(*f.root, Vec3(3, 4, 5), math::FromEuler({0, 90, 0}));
  EXPECT_EQ(placed->transform().position(), Vec3(3, 4, 5));
  EXPECT_NEAR(placed->transform().forward().x, 1.0f, 1e-5f);
}

// A component that records the pose it saw when woken.
class PoseProbe : public Component {
  HX_TYPE(PoseProbe, Component)

 public:
  // The starting value matches no position used in the test, so it tells "never woken" apart from
  // "woken at the origin".
  Vec3 seen{-1, -1, -1};
  void Awake() override { seen = transform().position(); }
};

TEST(Instantiate, WakesInsideTheCallWithTheFinalPose) {
  Engine engine;
  // The template lives in a scene of its own, created dormant, where adding the component does not
  // call Awake.
  Scene dormant(true);
  GameObject* t = dormant.CreateObject("template");
  t->AddComponent<PoseProbe>();
  EXPECT_EQ(t->GetComponent<PoseProbe>()->seen, Vec3(-1, -1, -1)) << "templates never wake";
  GameObject* copy = engine.scene().Instantiate(*t, Vec3(4, 0, 2), Quat(1, 0, 0, 0));
  // No frame runs between the copy and this check, so Awake must have happened within Instantiate,
  // and after the position was set; waking first would have recorded another pose.
  EXPECT_EQ(copy->GetComponent<PoseProbe>()->seen, Vec3(4, 0, 2));
  EXPECT_TRUE(copy->GetComponent<PoseProbe>()->isActiveAndEnabled());
}

}  // namespace
}  // namespace hx::test
