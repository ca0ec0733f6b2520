// Skaters, trains and routes on code-built scenes: a route's waypoints from its list or its
// children, a train's first steps from each start index (a table), trains that cannot
// start, a skater's lap, its trick and skate waypoints (a table of names), and the tap
// boost and bounce frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/ambient/Route.h"
#include "game/ambient/SkaterController.h"
#include "game/ambient/TrainController.h"

namespace hexpress {
namespace {

// The fixture builds routes and trains in a new engine for each test. Its helpers set a
// component's fields right after adding it, which is early enough because trains and skaters read
// them on their first frame. The skater tests below extend this fixture.
class Traffic : public ::testing::Test {
 protected:
  // A route object with one child waypoint per entry; names default to "wp".
  Route* MakeRoute(const char* name, const std::vector<hx::Vec3>& points, const std::vector<std::string>& names = {}) {
    hx::GameObject* r = engine.scene().CreateObject(name);
    // The waypoints are created before the Route is added, since it collects its children as it
    // wakes. A names list shorter than points is fine: the remaining waypoints are called "wp".
    for (size_t i = 0; i < points.size(); ++i) {
      hx::GameObject* w = engine.scene().CreateObject(i < names.size() ? names[i] : "wp", &r->transform());
      w->transform().SetPosition(points[i]);
    }
    return r->AddComponent<Route>();  // takes its children when woken
  }
  // The default position lies outside the square used by the tests, so a train that was placed by
  // mistake can be told from one that never moved.
  TrainController* MakeTrain(Route* route, int number, hx::Vec3 at = {50, 0, 50}) {
    hx::GameObject* t = engine.scene().CreateObject("Train");
    t->transform().SetPosition(at);
    auto* c = t->AddComponent<TrainController>();
    c->route = route;
    c->number = number;
    return c;
  }
  hx::Engine engine;
};

// Sides of 10 units make a lap of 40. The last point joins the first again, also by a side of 10.
const std::vector<hx::Vec3> kSquare = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};

TEST_F(Traffic, RouteTakesItsChildrenOnlyWhenItsListIsEmpty) {
  Route* fromChildren = MakeRoute("A", kSquare);
  ASSERT_EQ(fromChildren->GetWaypointCount(), 4);
  EXPECT_EQ(fromChildren->GetWaypoint(2)->position(), hx::Vec3(10, 0, 10));
  // Index 4 is one past the end and -1 is below the start. Both give null, so callers can ask for
  // any number and test the result.
  EXPECT_EQ(fromChildren->GetWaypoint(4), nullptr);
  EXPECT_EQ(fromChildren->GetWaypoint(-1), nullptr);

  // Listed waypoints win, in their listed order; inactive children are left out of a rebuild.
  hx::GameObject* b = engine.scene().CreateObject("B");
  hx::GameObject* w0 = engine.scene().CreateObject("w0", &b->transform());
  hx::GameObject* w1 = engine.scene().CreateObject("w1", &b->transform());
  hx::GameObject* w2 = engine.scene().CreateObject("w2", &w1->transform());  // nested: hierarchy order
  auto* listed = b->AddComponent<Route>();
  // The order is the reverse of the hierarchy's, so a list rebuilt from the children would be
  // noticed.
  listed->path_objs = {&w1->transform(), &w0->transform()};
  // The component already woke when it was added, with the children in place. Waking it again with
  // a filled list shows that Awake leaves such a list alone.
  listed->Awake();
  EXPECT_EQ(listed->GetWaypoint(0), &w1->transform());
  EXPECT_EQ(listed->GetWaypointCount(), 2);
  w0->SetActive(false);
  // Unlike Awake, this replaces a list that has entries. With w0 inactive, w1 and the w2 nested
  // below it remain. The count is 2 before and after, so the entries themselves have to be
  // compared.
  listed->RebuildFromChildren();
  ASSERT_EQ(listed->GetWaypointCount(), 2);
  EXPECT_EQ(listed->GetWaypoint(0), &w1->transform());
  EXPECT_EQ(listed->GetWaypoint(1), &w2->transform());
}

TEST_F(Traffic, TrainStartsOnItsWaypointAndHeadsForTheNext) {
  struct Case {
    int number;
    int headsFor;
  };
  for (Case c : {Case{0, 1}, Case{1, 2}, Case{3, 0} /* the last wraps */}) {
    hx::Engine e;
    hx::GameObject* r = e.scene().CreateObject("Rails");
    for (const hx::Vec3& p : kSquare) e.scene().CreateObject("wp", &r->transform())->transform().SetPosition(p);
    Route* route = r->AddComponent<Route>();
    hx::GameObject* t = e.scene().CreateObject("Train");
    // 30 degrees matches no side of the square, so a turn towards any waypoint would show in the
    // check below.
    t->transform().SetRotation(hx::math::FromEuler({0, 30, 0}));
    auto* train = t->AddComponent<TrainController>();
    train->route = route;
    train->number = c.number;
    e.Frame(0);  // the first frame places it, before any physics step
    EXPECT_EQ(t->transform().position(), kSquare[c.number]) << c.number;
    EXPECT_EQ(train->currentPointID, c.number);
    e.Frame(0.02f);  // one physics step: at distance 0, so the next waypoint at once
    EXPECT_EQ(train->currentPointID, c.headsFor) << c.number;
    // Standing on the waypoint gave it no direction: its rotation is the one it had.
    EXPECT_LT(hx::math::Angle(t->transform().rotation(), hx::math::FromEuler({0, 30, 0})), 1e-3f);
    e.Frame(0.02f);
    // For the last start index this is (0, 0, 0) - (0, 0, 10), pointing back along the side that
    // closes the loop.
    const hx::Vec3 towards = kSquare[c.headsFor] - kSquare[c.number];
    // The step is 8 * 0.02 = 0.16 units, with 8 being the train's default speed. The length alone
    // says nothing about direction, so the dot product below checks that the train moved towards
    // its goal and not away.
    EXPECT_NEAR(glm::length(t->transform().position() - kSquare[c.number]), 8 * 0.02f, 1e-4f);
    EXPECT_GT(glm::dot(t->transform().position() - kSquare[c.number], towards), 0);
  }
}

TEST_F(Traffic, TrainRunsTheLoopAndStopsWhenItMayNotGo) {
  Route* route = MakeRoute("Rails", kSquare);
  TrainController* train = MakeTrain(route, 0);
  std::vector<int> visited;
  for (int i = 0; i < 400; ++i) {  // 8 s at 8 units per second: 64 units, more than a 40-unit lap
    engine.Frame(0.02f);
    // Just changes are recorded, so the many frames spent on one side leave a single entry.
    if (visited.empty() || visited.back() != train->currentPointID) visited.push_back(train->currentPointID);
  }
  // The first frame places it and takes its first step, which already heads for waypoint 1.
  EXPECT_EQ(std::vector<int>(visited.begin(), visited.begin() + 6), (std::vector<int>{1, 2, 3, 0, 1, 2}));
  // The flag is read while running, so the train stops at once, between waypoints, and its
  // position stays exactly equal.
  train->canGo = false;
  const hx::Vec3 at = train->transform().position();
  engine.Frame(0.02f);
  EXPECT_EQ(train->transform().position(), at);
}

TEST_F(Traffic, TrainWithoutAValidStartStaysWhereItIs) {
  Route* route = MakeRoute("Rails", kSquare);
  Route* empty = MakeRoute("Nothing", {});
  hx::LogCapture log;
  struct Case {
    Route* route;
    int number;
  };
  std::vector<TrainController*> trains;
  // The four ways to have no start: an index one past the end, a negative index, a route with no
  // waypoints, and no route.
  for (Case c : {Case{route, 4}, Case{route, -1}, Case{empty, 0}, Case{nullptr, 0}})
    trains.push_back(MakeTrain(c.route, c.number, {50, 0, 50}));
  for (int i = 0; i < 10; ++i) engine.Frame(0.02f);
  for (TrainController* t : trains) {
    EXPECT_FALSE(t->placed());
    EXPECT_EQ(t->transform().position(), hx::Vec3(50, 0, 50));
  }
  // One error per train over ten frames: a failed start is reported once and not tried again
  // aloud.
  EXPECT_EQ(log.Errors().size(), 4u);
  EXPECT_TRUE(log.Contains("TrainController. Train Has No Waypoint 4."));
}

// Adds an animator controller with a bool per trick, the bool "null" and the "speed" parameter
// that the skater writes. SetUp fills it before a test makes its skaters, and all of them share
// this one controller, while the parameter values are read per Animator.
class Skaters : public Traffic {
 protected:
  void SetUp() override {
    for (const char* name : {"trickA", "trickB", "trickC", "null"}) {
      hx::AnimatorParameter p;
      p.name = name;
      p.type = hx::AnimatorParameterType::Bool;
      p.defaultBool = std::string(name) == "null";  // so clearing it shows
      controller.parameters.push_back(p);
    }
    hx::AnimatorParameter speed;
    speed.name = "speed";
    controller.parameters.push_back(speed);
    controller.states.resize(1);
    controller.states[0].name = "Ride";
  }
  SkaterController* MakeSkater(hx::Vec3 at, bool withAnimator = true) {
    hx::GameObject* s = engine.scene().CreateObject("Skater");
    s->transform().SetPosition(at);
    if (withAnimator) {
      // The Animator sits on a child object, so the skater has to search its children for it and
      // not just itself.
      hx::GameObject* model = engine.scene().CreateObject("Model", &s->transform());
      model->AddComponent<hx::Animator>()->controller = &controller;
    }
    auto* c = s->AddComponent<SkaterController>();
    // Fixed here so the tests' distances hold: a waypoint counts as reached within 0.5 units.
    c->transitionSpeedBase = 2;
    c->reachDistance = 0.5f;
    return c;
  }
  hx::Animator* AnimatorOf(SkaterController* s) { return s->GetComponentInChildren<hx::Animator>(); }
  hx::AnimatorController controller;
};

TEST_F(Skaters, FirstFrameFindsTheRouteByNameAndSetsUp) {
  MakeRoute("_skateRouteA", kSquare);
  SkaterController* s = MakeSkater({0, 0, 0});
  // Set before the first frame, because that frame copies it into the animator's "speed"
  // parameter.
  s->animationSpeed = 1.5f;
  engine.Frame(0.01f);
  EXPECT_NE(s->routeScript.Get(), nullptr);
  EXPECT_EQ(s->skaterAnimator.Get(), AnimatorOf(s));
  EXPECT_FLOAT_EQ(s->scaleStart, 0.6f);
  // The first frame also applies the start scale of 0.6 to the object. The tap's bounce later
  // starts from this value and returns to it.
  EXPECT_EQ(s->transform().localScale(), hx::Vec3(0.6f));
  EXPECT_FLOAT_EQ(AnimatorOf(s)->GetFloat("speed"), 1.5f);
  // Until a trick is picked, the name is the text "null", which is also the name of a real bool in
  // the controller. A skate waypoint reached first therefore clears that bool.
  EXPECT_EQ(s->trick, "null");
  EXPECT_EQ(s->tricks, (std::vector<std::string>{"trickA", "trickB", "trickC"}));
  EXPECT_EQ(s->routeName, "_skateRouteA");
}

TEST_F(Skaters, MaterialTintsTheSkatersOwnRenderer) {
  MakeRoute("_skateRouteA", kSquare);
  SkaterController* s = MakeSkater({0, 0, 0});
  hx::GameObject* body = engine.scene().CreateObject("Body", &s->transform());
  auto* renderer = body->AddComponent<hx::MeshRenderer>();
  // Set before the first frame, since the skater then takes over the texture name of the renderer
  // it finds.
  renderer->texture = "textures/skater.png";
  hx::GameObject* other = engine.scene().CreateObject("Other");
  // This renderer isn't below the skater, so it must keep its empty texture when Material is
  // called.
  auto* untouched = other->AddComponent<hx::MeshRenderer>();
  engine.Frame(0.01f);
  EXPECT_EQ(s->hostageRenderer.Get(), renderer);
  EXPECT_EQ(s->texture, "textures/skater.png");
  // Saturation 0.5 and value 0.8 at hue 0 give red 0.8, and 0.8 * (1 - 0.5) = 0.4 for green and
  // blue.
  s->Material(0.5f, 0.8f, "textures/other.png");
  const hx::Color c = renderer->GetColor();
  EXPECT_NEAR(c.r, 0.8f, 1e-5f);  // hue 0: red at the value, the rest by the saturation
  EXPECT_NEAR(c.g, 0.4f, 1e-5f);
  EXPECT_NEAR(c.b, 0.4f, 1e-5f);
  EXPECT_NEAR(c.a, 1, 1e-6f);
  EXPECT_EQ(renderer->texture, "textures/other.png");
  EXPECT_EQ(untouched->texture, "");
}

TEST_F(Skaters, WithoutARouteOrWaypointsASkaterStaysPut) {
  // No route of the default name exists in this scene, so the lookup by name finds nothing. The
  // second skater finds its route, but the route has no waypoints.
  SkaterController* lost = MakeSkater({1, 0, 1});
  MakeRoute("Empty", {});
  SkaterController* onEmpty = MakeSkater({2, 0, 2}, false);
  onEmpty->routeName = "Empty";
  for (int i = 0; i < 20; ++i) engine.Frame(0.05f);
  EXPECT_EQ(lost->transform().position(), hx::Vec3(1, 0, 1));
  EXPECT_EQ(onEmpty->transform().position(), hx::Vec3(2, 0, 2));
}

TEST_F(Skaters, AfterTheLastWaypointTheSkaterHeadsForTheFirst) {
  MakeRoute("_skateRouteA", {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}});
  // The skater starts 0.2 units from the last waypoint, inside the reach distance of 0.5. The
  // first frame therefore counts it as reached and wraps the index from 2 to 0.
  SkaterController* s = MakeSkater({4, 0, 4.2f});
  s->CurrentWayPointID = 2;
  engine.Frame(0.05f);
  EXPECT_EQ(s->CurrentWayPointID, 0);
  // Then it rides there and turns that way.
  for (int i = 0; i < 30; ++i) engine.Frame(0.05f);
  // The first waypoint lies towards lower x and z. A falling z shows the ride, and a forward
  // vector with negative z shows the turn.
  EXPECT_LT(s->transform().position().z, 4);
  EXPECT_LT(glm::dot(s->transform().forward(), hx::Vec3(0, 0, 1)), 0);
}

TEST_F(Skaters, TrickAndSkateWaypointsByExactName) {
  struct Case {
    const char* waypoint;
    bool trick;  // sets a trick bool
    bool skate;  // clears the current one
  };
  // Case counts, and so does the whole name: "tricks" starts with "trick" but does nothing.
  const Case cases[] = {{"trick", true, false},  {"skate", false, true},  {"Trick", false, false},
                        {"TRICK", false, false}, {"Skate", false, false}, {"tricks", false, false}};
  for (const Case& c : cases) {
    hx::Engine e;
    hx::Random::Seed(1);
    hx::GameObject* r = e.scene().CreateObject("_skateRouteA");
    // The waypoint lies at the origin, where the skater also starts, so a single frame is enough
    // to reach it.
    e.scene().CreateObject(c.waypoint, &r->transform())->transform().SetPosition({0, 0, 0});
    e.scene().CreateObject("wp", &r->transform())->transform().SetPosition({9, 0, 0});
    r->AddComponent<Route>();
    hx::GameObject* o = e.scene().CreateObject("Skater");
    hx::GameObject* model = e.scene().CreateObject("Model", &o->transform());
    auto* animator = model->AddComponent<hx::Animator>();
    animator->controller = &controller;
    auto* s = o->AddComponent<SkaterController>();
    hx::LogCapture log;
    e.Frame(0.05f);
    EXPECT_EQ(s->CurrentWayPointID, 1) << c.waypoint;  // every waypoint reached counts
    if (c.trick) {
      ASSERT_EQ(log.Infos().size(), 2u);
      EXPECT_EQ(log.Infos()[0], "trick");
      EXPECT_EQ(log.Infos()[1], "Current trick: " + s->trick);
      EXPECT_NE(s->trick, "null");
      // The trick is picked at random, so the bool is looked up by the name the skater kept, not
      // by a fixed one.
      EXPECT_TRUE(animator->GetBool(s->trick));
    } else if (c.skate) {
      // Before any trick: the bool named "null" is the one cleared.
      EXPECT_EQ(log.Infos(), (std::vector<std::string>{"skate", "Current trick: null"}));
      // This bool starts as true in the controller, so false can come from nothing but the skate
      // waypoint.
      EXPECT_FALSE(animator->GetBool("null"));
    } else {
      EXPECT_TRUE(log.Infos().empty()) << c.waypoint;
      EXPECT_EQ(s->trick, "null");
      EXPECT_TRUE(animator->GetBool("null"));
    }
  }
}

TEST_F(Skaters, TrickThenSkateClearsThatTrick) {
  MakeRoute("_skateRouteA", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {"trick", "wp", "skate"});
  SkaterController* s = MakeSkater({0, 0, 0});
  engine.Frame(0.05f);
  // Copied now, so that the later checks compare with the trick that was actually set.
  const std::string trick = s->trick;
  ASSERT_TRUE(AnimatorOf(s)->GetBool(trick));
  // The index returns to 0 after the third waypoint, "skate", has been reached. The frame limit
  // ends the loop if the skater gets stuck, and the next line then fails.
  for (int i = 0; i < 40 && s->CurrentWayPointID != 0; ++i) engine.Frame(0.05f);
  EXPECT_EQ(s->CurrentWayPointID, 0);
  EXPECT_FALSE(AnimatorOf(s)->GetBool(trick));
  EXPECT_EQ(s->trick, trick);  // the name stays until the next trick
}

TEST_F(Skaters, ASkaterWithoutTricksIsToldOnceHoweverManyLapsItRides) {
  MakeRoute("_skateRouteA", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {"trick", "wp", "skate"});
  SkaterController* s = MakeSkater({0, 0, 0});
  // Emptied before the first frame, whose setup must not fill the list again.
  s->tricks.clear();
  hx::LogCapture log;
  int laps = 0;
  for (int i = 0; i < 400; ++i) {
    const int before = s->CurrentWayPointID;
    engine.Frame(0.05f);
    // The index falls just when it wraps from 2 to 0, which marks a full lap.
    if (s->CurrentWayPointID < before) ++laps;
  }
  EXPECT_GE(laps, 3);
  // At least three laps pass the "trick" waypoint again and again, yet the exact comparison allows
  // a single line.
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"SkaterController. Skater Has No Tricks."});
}

TEST_F(Skaters, TapBoostRampsHoldsAndFallsBack) {
  // The far waypoint is 100 units away, so none is reached during the boost and no waypoint adds
  // lines to the log.
  MakeRoute("_skateRouteA", {{0, 0, 0}, {100, 0, 0}});
  SkaterController* s = MakeSkater({0, 0, 0});
  s->transitionSpeed = 1;
  s->transitionGoalSpeed = 3;
  s->rotationSpeed = 1;
  s->rotationGoalSpeed = 2;
  s->animationSpeed = 1;
  s->animationGoalSpeed = 2;
  constexpr float dt = 0.05f;
  engine.Frame(dt);
  hx::LogCapture log;
  s->OnMouseUpAsButton();  // the first step runs at once, with this frame's delta time
  EXPECT_TRUE(s->isSpeeded);
  // The rise takes 0.25 s, so one step of 0.05 s covers a fifth of it: 1 + 0.2 * (3 - 1) = 1.4.
  // The other two go from 1 towards 2 and reach 1.2.
  EXPECT_FLOAT_EQ(s->transitionSpeed, 1.4f);
  EXPECT_EQ(log.Infos(), (std::vector<std::string>{"1.4", "1.2", "1.2"}));
  EXPECT_FLOAT_EQ(AnimatorOf(s)->GetFloat("speed"), 1.2f);

  // Frame by frame: the travel factor against the elapsed time since the tap.
  float elapsed = 0;
  // The minimum starts above and the maximum below the goal of 3. If the window were never
  // sampled, both checks after the loop would fail.
  float seenBefore = 0, seenHoldMin = 10, seenHoldMax = 0;
  bool secondTapTried = false;
  std::vector<float> shrinkStart;
  while (s->isSpeeded && elapsed < 10) {
    engine.Frame(dt);
    elapsed += dt;
    if (elapsed < 0.2f) seenBefore = s->transitionSpeed;
    // The window starts after the rise and ends before the fall, leaving a frame of room on either
    // side for float rounding in elapsed.
    if (elapsed > 0.3f && elapsed < 2.25f) {
      seenHoldMin = std::min(seenHoldMin, s->transitionSpeed);
      seenHoldMax = std::max(seenHoldMax, s->transitionSpeed);
    }
    if (!secondTapTried && elapsed > 1) {
      secondTapTried = true;
      s->OnMouseUpAsButton();  // does nothing: no restart, no second bounce
      EXPECT_FLOAT_EQ(s->transitionSpeed, 3);
      // The bounce from the first tap is long over by now. Any scale other than 0.6 would mean the
      // second tap had started a new one.
      EXPECT_EQ(s->transform().localScale(), hx::Vec3(0.6f));
    }
    // The fall runs from about 2.3 s to 4.3 s, so this samples near its middle, where the speed
    // must lie strictly between 3 and 1.
    if (elapsed > 3.2f && elapsed < 3.3f) shrinkStart.push_back(s->transitionSpeed);
  }
  EXPECT_LT(seenBefore, 3);
  EXPECT_FLOAT_EQ(seenHoldMin, 3);
  EXPECT_FLOAT_EQ(seenHoldMax, 3);
  ASSERT_FALSE(shrinkStart.empty());
  EXPECT_GT(shrinkStart.front(), 1);  // halfway down
  EXPECT_LT(shrinkStart.front(), 3);
  // Up 0.25 s (a step past it), hold 2 s, down 2 s (a step past it), within a frame or two.
  EXPECT_NEAR(elapsed, 0.3f + 2 + 2.05f, 2.5f * dt);
  EXPECT_FALSE(s->isSpeeded);
  // The speeds return to the values set before the tap, and the animator's parameter follows them.
  EXPECT_FLOAT_EQ(s->transitionSpeed, 1);
  EXPECT_FLOAT_EQ(s->rotationSpeed, 1);
  EXPECT_FLOAT_EQ(s->animationSpeed, 1);
  EXPECT_FLOAT_EQ(AnimatorOf(s)->GetFloat("speed"), 1);
  // A tap after the boost starts another.
  s->OnMouseUpAsButton();
  EXPECT_TRUE(s->isSpeeded);
}

TEST_F(Skaters, TapBouncePeaksAtOnePointFourAndEndsAtTheStartScale) {
  MakeRoute("_skateRouteA", {{0, 0, 0}, {100, 0, 0}});
  SkaterController* s = MakeSkater({0, 0, 0});
  constexpr float dt = 1.0f / 60;
  engine.Frame(dt);
  s->OnMouseUpAsButton();
  float peak = 0;
  std::vector<float> scales;
  for (int i = 0; i < 30; ++i) {
    // The scale is read before the frame runs, so the first sample shows the state right after the
    // tap and the last one comes after 29 frames, about 0.48 s.
    const hx::Vec3 scale = s->transform().localScale();
    ASSERT_FLOAT_EQ(scale.x, scale.y);
    ASSERT_FLOAT_EQ(scale.x, scale.z);
    scales.push_back(scale.x);
    peak = std::max(peak, scale.x);
    engine.Frame(dt);
  }
  // The peak is the start scale times 1.4: 0.6 * 1.4 = 0.84. Being compared as equal, it must be
  // the actual scale in some frame and not just be passed between two.
  EXPECT_FLOAT_EQ(peak, 0.84f);
  EXPECT_FLOAT_EQ(scales.back(), 0.6f);
  // It grows, then shrinks: never back below the start scale on the way.
  for (float x : scales) {
    EXPECT_GE(x, 0.6f - 1e-6f);
    EXPECT_LE(x, 0.84f + 1e-6f);
  }
}

TEST_F(Skaters, WithoutAnAnimatorTheParameterWritesAreSkipped) {
  MakeRoute("_skateRouteA", {{0, 0, 0}, {3, 0, 0}}, {"trick", "skate"});
  SkaterController* s = MakeSkater({0, 0, 0}, false);
  hx::LogCapture log;
  for (int i = 0; i < 60; ++i) engine.Frame(0.05f);
  // The tap writes the "speed" parameter as well, so it's tried in addition to the trick and skate
  // waypoints.
  s->OnMouseUpAsButton();
  engine.Frame(0.05f);
  EXPECT_EQ(s->skaterAnimator.Get(), nullptr);
  EXPECT_TRUE(log.Errors().empty());
  // The waypoint was still handled and logged. Just the write to the animator was left out.
  EXPECT_TRUE(log.Contains("trick"));
}

}  // namespace
}  // namespace hexpress
