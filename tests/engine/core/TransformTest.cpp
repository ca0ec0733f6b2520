// Transform maths in the scene tree: world and local values through parents, Euler read
// back in [0, 360), axes, look-at, own-axis rotation and re-parenting; watches told of moves.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Api.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"

namespace hx::test {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Transform, WorldThroughParents) {
  Engine engine;
  Scene& s = engine.scene();
  Transform& p = s.CreateObject("p")->transform();
  Transform& c = s.CreateObject("c", &p)->transform();
  p.SetPosition({10, 0, 0});
  p.SetEulerAngles({0, 90, 0});
  p.SetLocalScale({2, 2, 2});
  c.SetLocalPosition({0, 0, 1});
  ExpectNear(c.position(), {12, 0, 0});
  ExpectNear(c.forward(), {1, 0, 0});
  c.SetPosition({10, 4, 0});
  ExpectNear(c.localPosition(), {0, 2, 0});
  ExpectNear(c.lossyScale(), {2, 2, 2});
  ExpectNear(p.InverseTransformPoint(c.position()), c.localPosition());
}

// The world scale is kept from the last read: every change above must still show in the
// next read, however many reads came before and whichever ancestor changed.
TEST(Transform, WorldScaleFollowsEveryChangeAbove) {
  Engine engine;
  Scene& s = engine.scene();
  Transform& a = s.CreateObject("a")->transform();
  Transform& b = s.CreateObject("b", &a)->transform();
  Transform& c = s.CreateObject("c", &b)->transform();
  Transform& other = s.CreateObject("other")->transform();
  other.SetLocalScale({5, 5, 5});
  c.SetLocalScale({1, 2, 3});
  struct Step {
    const char* change;
    std::function<void()> apply;
    Vec3 expected;
  };
  const Step steps[] = {
      {"none", [] {}, {1, 2, 3}},
      {"root scaled",
       [&] {
         a.SetLocalScale({2, 2, 2});
       },
       {2, 4, 6}},
      {"middle scaled",
       [&] {
         b.SetLocalScale({0.5f, 1, 1});
       },
       {1, 4, 6}},
      {"own scale",
       [&] {
         c.SetLocalScale({1, 1, 1});
       },
       {1, 2, 2}},
      {"moved and turned only",
       [&] {
         a.SetPositionAndRotation({3, 0, 0}, math::FromEuler({0, 90, 0}));
       },
       {1, 2, 2}},
      // Keeping its world pose, it takes on a local scale that gives the same world scale.
      {"middle moved under another root", [&] { b.SetParent(&other); }, {1, 2, 2}},
      {"new root scaled",
       [&] {
         other.SetLocalScale({1, 1, 1});
       },
       {0.2f, 0.4f, 0.4f}},
      {"middle back at the root, keeping its local values", [&] { b.SetParent(nullptr, false); }, {0.2f, 0.4f, 0.4f}},
      {"old root scaled again",
       [&] {
         a.SetLocalScale({7, 7, 7});
       },
       {0.2f, 0.4f, 0.4f}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.change);
    step.apply();
    ExpectNear(c.lossyScale(), step.expected);
    ExpectNear(c.lossyScale(), step.expected);  // a second read, from what was kept
  }
}

// World values are kept from the last read and a change marks the transforms below it,
// stopping where nothing below was read since. Whatever mix of reads, moves, scalings and
// re-parentings came before, a read must give what the local values say now.
TEST(Transform, KeptWorldValuesMatchTheLocalOnesAfterAnyMixOfChanges) {
  Engine engine;
  Scene& s = engine.scene();
  Random::Seed(11);
  std::vector<Transform*> all;
  for (int i = 0; i < 10; ++i)
    all.push_back(&s.CreateObject("t" + std::to_string(i), i > 0 ? all[size_t(i - 1) / 2] : nullptr)->transform());
  auto pick = [&] { return all[size_t(Random::Range(0, int(all.size())))]; };
  auto fromScratch = [](const Transform& t) {
    Mat4 m(1.0f);
    for (const Transform* at = &t; at; at = at->parent())
      m = math::TRS(at->localPosition(), at->localRotation(), at->localScale()) * m;
    return Vec3(m[3]);
  };
  for (int step = 0; step < 2000; ++step) {
    Transform* t = pick();
    switch (Random::Range(0, 5)) {
      case 0:
        t->SetLocalPosition({Random::Range(-3.f, 3.f), Random::Range(-3.f, 3.f), Random::Range(-3.f, 3.f)});
        break;
      case 1:
        t->SetLocalEulerAngles({0, Random::Range(0.f, 360.f), Random::Range(0.f, 90.f)});
        break;
      case 2:
        t->SetLocalScale(Vec3(Random::Range(0.5f, 2.f)));
        break;
      case 3: {
        Transform* to = Random::Range(0, 4) == 0 ? nullptr : pick();
        t->SetParent(to, Random::Range(0, 2) == 0);  // a cycle is refused and changes nothing
        break;
      }
      default:
        (void)t->position();  // a read: this one and all above it are clean now
    }
    Transform* read = pick();
    const Vec3 expected = fromScratch(*read);
    ASSERT_LT(glm::length(read->position() - expected), 1e-3f * (1 + glm::length(expected))) << "step " << step;
  }
}

struct EulerCase {
  Vec3 in;
  Vec3 readBack;
};

class EulerTable : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerTable, ReadsBackInRange) {
  Engine engine;
  Transform& t = engine.scene().CreateObject("t")->transform();
  t.SetEulerAngles(GetParam().in);
  ExpectNear(t.eulerAngles(), GetParam().readBack, 2e-3f);
  t.SetLocalEulerAngles(GetParam().in);
  ExpectNear(t.localEulerAngles(), GetParam().readBack, 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(Angles, EulerTable,
                         ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{10, 20, 30}, {10, 20, 30}},
                                           EulerCase{{-10, -20, -30}, {350, 340, 330}},
                                           EulerCase{{0, 450, 0}, {0, 90, 0}}, EulerCase{{30, 200, 0}, {30, 200, 0}}));

TEST(Transform, AxesLookAtAndOwnAxisRotation) {
  Engine engine;
  Transform& t = engine.scene().CreateObject("t")->transform();
  t.SetPosition({0, 0, 0});
  t.LookAt(Vec3(5, 0, 0));
  ExpectNear(t.forward(), {1, 0, 0});
  ExpectNear(t.right(), {0, 0, -1});
  ExpectNear(t.up(), {0, 1, 0});
  t.Rotate(Vec3(0, 90, 0));  // about its own up: forward turns from +x to -z
  ExpectNear(t.forward(), {0, 0, -1});
  t.SetRotation(math::Identity());
  t.Rotate(Vec3(90, 0, 0));  // pitch about own right: looks down
  ExpectNear(t.forward(), {0, -1, 0});
}

TEST(Transform, ReparentKeepsWorldOrLocalPoseAndChildOrder) {
  Engine engine;
  Scene& s = engine.scene();
  Transform& a = s.CreateObject("a")->transform();
  Transform& b = s.CreateObject("b")->transform();
  Transform& c = s.CreateObject("c")->transform();
  a.SetPosition({1, 0, 0});
  c.SetPosition({0, 0, 5});
  c.SetParent(&a, true);
  ExpectNear(c.position(), {0, 0, 5});
  ExpectNear(c.localPosition(), {-1, 0, 5});
  b.SetParent(&a, false);
  ExpectNear(b.position(), {1, 0, 0});
  EXPECT_EQ(a.GetChild(0), &c);
  EXPECT_EQ(a.GetChild(1), &b);
  b.SetAsFirstSibling();
  EXPECT_EQ(a.GetChild(0), &b);
  EXPECT_EQ(c.GetSiblingIndex(), 1u);
  a.SetParent(&c);  // would make a cycle: refused
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(a.Find("c"), &c);
  EXPECT_EQ(s.roots().size(), 1u);
}

// A watch is raised by every change of its transform's world pose made after the pose was
// read: the transform's own, an ancestor's, a re-parenting. It is raised once at the start.
struct WatchCase {
  std::string name;
  std::function<void(Transform& grand, Transform& parent, Transform& self, Transform& other)> change;
  bool raised;
};

void PrintTo(const WatchCase& c, std::ostream* os) { *os << c.name; }

class WatchTable : public ::testing::TestWithParam<WatchCase> {};

TEST_P(WatchTable, RaisedByWhatMovesThePose) {
  Engine engine;
  Scene& s = engine.scene();
  Transform& grand = s.CreateObject("grand")->transform();
  Transform& parent = s.CreateObject("parent", &grand)->transform();
  Transform& self = s.CreateObject("self", &parent)->transform();
  Transform& other = s.CreateObject("other")->transform();
  std::vector<uint8_t> marks(2, 0);
  PoseWatch watch;
  watch.marks = &marks;
  watch.slot = 1;
  watch.bit = 4;
  self.AddWatch(watch);
  EXPECT_EQ(marks[1], 4) << "raised at the start";
  (void)self.position();
  marks[1] = 0;
  GetParam().change(grand, parent, self, other);
  EXPECT_EQ(marks[1], GetParam().raised ? 4 : 0);
  EXPECT_EQ(marks[0], 0);
  self.RemoveWatch(watch);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, WatchTable,
    ::testing::Values(
        WatchCase{"nothing", [](Transform&, Transform&, Transform&, Transform&) {}, false},
        WatchCase{"own position",
                  [](Transform&, Transform&, Transform& me, Transform&) {
                    me.SetLocalPosition({1, 0, 0});
                  },
                  true},
        WatchCase{"own rotation",
                  [](Transform&, Transform&, Transform& me, Transform&) {
                    me.SetLocalEulerAngles({0, 30, 0});
                  },
                  true},
        WatchCase{"own scale",
                  [](Transform&, Transform&, Transform& me, Transform&) {
                    me.SetLocalScale({2, 2, 2});
                  },
                  true},
        WatchCase{"grandparent moved",
                  [](Transform& g, Transform&, Transform&, Transform&) {
                    g.SetPosition({0, 3, 0});
                  },
                  true},
        // The parent's pose was read along with the child's: a second mark finds it clean.
        WatchCase{"parent moved after a read of the parent",
                  [](Transform&, Transform& p, Transform&, Transform&) {
                    (void)p.position();
                    p.SetLocalPosition({0, 0, 2});
                  },
                  true},
        WatchCase{"re-parented", [](Transform&, Transform&, Transform& me, Transform& o) { me.SetParent(&o); }, true},
        WatchCase{"parent re-parented",
                  [](Transform&, Transform& p, Transform&, Transform& o) { p.SetParent(&o, false); }, true},
        WatchCase{"an unrelated object moved",
                  [](Transform&, Transform&, Transform&, Transform& o) {
                    o.SetPosition({5, 0, 0});
                  },
                  false},
        WatchCase{"a child added below", [](Transform&, Transform&, Transform& me, Transform& o) { o.SetParent(&me); },
                  false}),
    [](const ::testing::TestParamInfo<WatchCase>& p) {
      std::string n = p.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// Several watches on one transform are all raised, a removed one no longer, and a transform
// destroyed first leaves its watches unwatched.
TEST(Transform, WatchesOfOneTransform) {
  Engine engine;
  Scene& s = engine.scene();
  GameObject* go = s.CreateObject("a");
  Transform& t = go->transform();
  std::vector<uint8_t> marks(3, 0);
  PoseWatch w[3];
  for (size_t i = 0; i < 3; ++i) {
    w[i].marks = &marks;
    w[i].slot = i;
    t.AddWatch(w[i]);
  }
  t.RemoveWatch(w[1]);
  EXPECT_EQ(w[1].watched, nullptr);
  (void)t.position();
  marks.assign(3, 0);
  t.SetLocalPosition({1, 2, 3});
  EXPECT_EQ(marks, (std::vector<uint8_t>{1, 0, 1}));
  Destroy(go);
  engine.Frame(0.02f);
  EXPECT_EQ(w[0].watched, nullptr);
  EXPECT_EQ(w[2].watched, nullptr);
}

}  // namespace
}  // namespace hx::test
