// Tweens driven by real engine frames: each kind lands exactly on its end value on the
// frame its time runs out, with its completion callback on that same frame and only then;
// values in between follow the easing; delays and time scale shift when that happens.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/tween/TweenFixture.h"

namespace hx::test {
namespace {

// Each kind of tween runs against each timing in an engine of its own, 7 kinds times 4 timings.
// The table hides the differences between kinds behind one way to start and one way to read, so a
// new kind needs only a row and no change to the checks.
TEST(Tweens, EveryKindLandsExactlyOnItsEndOnTheFrameItsTimeRunsOut) {
  using Start = std::function<Tween(Tweens&, Transform&, Panel&, Vec3 end, float duration)>;
  // One signature for all kinds, with the end as a Vec3; kinds with fewer components take what
  // they need from it.
  struct Kind {
    const char* name;
    Start start;
    std::function<Vec3(Transform&, Panel&)> read;
    bool onPanel;  // the tween's target is the Panel, not the Transform
    Vec3 end;
    float tolerance;  // 0: exact
  };
  const Kind kinds[] = {
      {"ScaleTo",
       [](Tweens& t, Transform& x, Panel&, Vec3 v, float d) { return t.ScaleTo(x, v, d); },
       [](Transform& x, Panel&) { return x.localScale(); },
       false,
       {2, 3, 4},
       0},
      {"MoveTo",
       [](Tweens& t, Transform& x, Panel&, Vec3 v, float d) { return t.MoveTo(x, v, d); },
       [](Transform& x, Panel&) { return x.position(); },
       false,
       {1, -2, 5},
       0},
      {"LocalMoveTo",
       [](Tweens& t, Transform& x, Panel&, Vec3 v, float d) { return t.LocalMoveTo(x, v, d); },
       [](Transform& x, Panel&) { return x.localPosition(); },
       false,
       {-3, 0.5f, 7},
       0},
      {"LocalRotateTo",
       [](Tweens& t, Transform& x, Panel&, Vec3 v, float d) { return t.LocalRotateTo(x, v, d); },
       [](Transform& x, Panel&) { return x.localEulerAngles(); },
       false,
       {30, 90, 0},
       1e-3f},
      {"To 3D",
       [](Tweens& t, Transform&, Panel& p, Vec3 v, float d) {
         // The getter and setter hold the Panel by reference after this lambda returns. That works
         // because the Panel belongs to the scene of the engine that runs the tween.
         return t.To(
             p, [&p] { return p.anchored3D; }, [&p](Vec3 a) { p.anchored3D = a; }, v, d);
       },
       [](Transform&, Panel& p) { return p.anchored3D; },
       true,
       {5, 6, 7},
       0},
      {"To 2D",
       [](Tweens& t, Transform&, Panel& p, Vec3 v, float d) {
         // Vec2(v) drops z and the reader puts 0 back, so this row's end must have z = 0 or the
         // exact comparison fails.
         return t.To(
             p, [&p] { return p.anchored; }, [&p](Vec2 a) { p.anchored = a; }, Vec2(v), d);
       },
       [](Transform&, Panel& p) { return Vec3(p.anchored, 0); },
       true,
       {-40, 120, 0},
       0},
      {"To 1D",
       [](Tweens& t, Transform&, Panel& p, Vec3 v, float d) {
         // Just v.x is tweened; y and z of the end must stay 0 to match what the reader returns.
         return t.To(
             p, [&p] { return p.alpha; }, [&p](float a) { p.alpha = a; }, v.x, d);
       },
       [](Transform&, Panel& p) { return Vec3(p.alpha, 0, 0); },
       true,
       {0.25f, 0, 0},
       0},
  };
  // endFrame counts from 1 and is the first frame whose summed time reaches the duration: 0.25 s
  // in frames of 0.1 s stands at 0.2 after frame 2, so it ends on frame 3.
  struct Timing {
    float duration, dt;
    int endFrame;
  };
  // 0.3 s of 0.1 s frames sums a hair short of 0.3f: it must still end on frame 3.
  const Timing timings[] = {{0.5f, 0.1f, 5}, {0.3f, 0.1f, 3}, {0.25f, 0.1f, 3}, {1.0f, 1.0f / 60, 60}};

  for (const Kind& k : kinds) {
    for (const Timing& tm : timings) {
      SCOPED_TRACE(std::string(k.name) + ", " + std::to_string(tm.duration) + " s in frames of " +
                   std::to_string(tm.dt));
      // A fresh engine for each run keeps earlier tweens out, and the comparison of calledOnFrame
      // with endFrame relies on the frame count starting over with it.
      Engine e;
      Tweens t{e};
      GameObject* go = e.scene().CreateObject("o");
      Panel& p = *go->AddComponent<Panel>();
      Transform& x = go->transform();
      // The cast gives both branches the common base Object; Panel and Transform do not convert to
      // each other, so the conditional would not compile without it.
      const Object& target = k.onPanel ? static_cast<Object&>(p) : x;

      int calls = 0;
      uint64_t calledOnFrame = 0;
      // Read inside the callback, because a look after the frame could not tell whether the value
      // was set before or after the callback ran.
      Vec3 valueInCallback{};
      const Vec3 before = k.read(x, p);
      Tween tween = k.start(t, x, p, k.end, tm.duration).OnComplete([&] {
        ++calls;
        calledOnFrame = Time::FrameCount();
        valueInCallback = k.read(x, p);
      });

      // Stops one frame short of the end. The ASSERTs leave the whole test at the first early
      // completion, as later checks would mean nothing.
      for (int f = 1; f < tm.endFrame; ++f) {
        e.Frame(tm.dt);
        ASSERT_EQ(calls, 0) << "completed early, on frame " << f;
        ASSERT_TRUE(tween.IsActive());
        ASSERT_TRUE(t.IsTweening(target));
      }
      const Vec3 last = k.read(x, p);
      EXPECT_FALSE(Near(last, k.end, 1e-4f)) << "already at the end one frame early";
      EXPECT_FALSE(Near(last, before, 1e-4f)) << "never moved";

      e.Frame(tm.dt);
      EXPECT_EQ(calls, 1);
      EXPECT_EQ(calledOnFrame, static_cast<uint64_t>(tm.endFrame));
      // Near accepts a distance equal to the tolerance, so 0 passes for an exact match and nothing
      // else.
      const float tol = k.tolerance;
      EXPECT_TRUE(Near(k.read(x, p), k.end, tol));
      EXPECT_TRUE(Near(valueInCallback, k.end, tol)) << "the end value is set before the callback runs";
      EXPECT_FALSE(tween.IsActive());
      EXPECT_FALSE(t.IsTweening(target));

      // Two frames past the end would expose a second callback, a value that drifts on, or an
      // entry still counted as active.
      e.Frame(tm.dt);
      e.Frame(tm.dt);
      EXPECT_EQ(calls, 1) << "a completed tween must stay completed";
      EXPECT_TRUE(Near(k.read(x, p), k.end, tol));
      EXPECT_EQ(t.ActiveCount(), 0u);
    }
  }
}

// The curves have their own test; this one checks how a tween applies them, as start + k * (end -
// start). InQuad at frame 2 has k = 0.25, which puts the box at (4, 1, 0). Frames of 0.25 s add up
// without rounding, so progress is exactly 0.25, 0.5 and 0.75.
TEST_F(TweenTest, ValuesInBetweenFollowTheEase) {
  struct Case {
    Ease ease;
    float overshoot;
  };
  const Case cases[] = {{Ease::Linear, kDefaultOvershoot},
                        {Ease::InQuad, kDefaultOvershoot},
                        {Ease::OutBack, kDefaultOvershoot},
                        {Ease::OutBack, 3.0f},
                        {Ease::OutBounce, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(EaseName(c.ease)) + " overshoot " + std::to_string(c.overshoot));
    // The previous case left the box at (10, 4, 0); its tween has completed, so nothing competes
    // with the new start.
    boxT().SetPosition({2, 0, 0});
    tweens.MoveTo(boxT(), {10, 4, 0}, 1.0f).SetEase(c.ease, c.overshoot);
    for (int f = 1; f <= 3; ++f) {
      Run(1, 0.25f);
      const float k = easing::Ease(c.ease, 0.25f * static_cast<float>(f), c.overshoot);
      EXPECT_TRUE(Near(boxT().position(), Vec3(2, 0, 0) + k * Vec3(8, 4, 0))) << "frame " << f;
    }
    Run(1, 0.25f);
    EXPECT_EQ(boxT().position(), Vec3(10, 4, 0));
  }
}

TEST_F(TweenTest, OutBackScaleSwingsPastItsTargetAndComesBackToExactlyIt) {
  boxT().SetLocalScale(Vec3(0));
  int calls = 0;
  tweens.ScaleTo(boxT(), Vec3(1), 0.5f).SetEase(Ease::OutBack).OnComplete([&] { ++calls; });
  float peak = 0;
  // 29 frames of 1/60 s make 0.483 s, just short of 0.5 s, so the tween is still running. Scaling
  // from 0 to 1 makes x the curve's own value; its top of about 1.1 comes near frame 17, and the
  // bound of 1.05 leaves room for frames that miss the exact peak.
  for (int f = 0; f < 29; ++f) {
    Run(1, 1.0f / 60);
    peak = std::max(peak, boxT().localScale().x);
  }
  EXPECT_GT(peak, 1.05f);
  EXPECT_EQ(calls, 0);
  Run(1, 1.0f / 60);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(boxT().localScale(), Vec3(1));
}

// The parent is shifted, scaled and turned so that world and local positions cannot agree by
// chance.
TEST_F(TweenTest, MoveToReachesTheWorldPositionUnderAMovingParent) {
  GameObject* parent = engine.scene().CreateObject("parent");
  parent->transform().SetPosition({5, 0, 0});
  parent->transform().SetLocalScale(Vec3(2));
  parent->transform().SetLocalEulerAngles({0, 90, 0});
  boxT().SetParent(&parent->transform(), false);
  tweens.MoveTo(boxT(), {0, 3, -1}, 0.4f).SetEase(Ease::Linear);
  // The parent moves half-way through, so a tween that converted its end to local space once at
  // the start would finish in the wrong place.
  Run(2, 0.1f);
  parent->transform().SetPosition({-5, 1, 0});  // the target stays put in the world
  Run(2, 0.1f);
  EXPECT_TRUE(Near(boxT().position(), {0, 3, -1}, 1e-4f));
  // At the end the box is (5, 2, -1) from the parent in the world, about 2.7 long at the parent's
  // scale of 2, while (0, 3, -1) is about 3.2 long: a correct result cannot come near it.
  EXPECT_FALSE(Near(boxT().localPosition(), {0, 3, -1}, 0.1f)) << "moved in local space instead";
}

TEST_F(TweenTest, DelayWaitsThenStartsFromTheValueAtThatMoment) {
  int calls = 0;
  uint64_t endFrame = 0;
  tweens.ScaleTo(boxT(), Vec3(4), 0.3f).SetEase(Ease::Linear).SetDelay(0.2f).OnComplete([&] {
    ++calls;
    endFrame = Time::FrameCount();
  });
  Run(1, 0.1f);
  EXPECT_EQ(boxT().localScale(), Vec3(1));
  EXPECT_TRUE(tweens.IsTweening(boxT())) << "a waiting tween counts as tweening";
  boxT().SetLocalScale(Vec3(1.6f));  // changed while the tween waits
  Run(1, 0.1f);                      // delay over: the start is read now
  EXPECT_TRUE(Near(boxT().localScale(), Vec3(1.6f)));
  Run(1, 0.1f);
  // One third of the way from 1.6 to 4, which is 2.4. Had the start been read when the tween was
  // created, it would be 2.
  EXPECT_TRUE(Near(boxT().localScale(), Vec3(1.6f + (4 - 1.6f) / 3)));
  Run(2, 0.1f);
  EXPECT_EQ(calls, 1);
  // 0.2 s of delay and 0.3 s of tween make five frames of 0.1 s.
  EXPECT_EQ(endFrame, 5u);
  EXPECT_EQ(boxT().localScale(), Vec3(4));
}

TEST_F(TweenTest, TimeLeftOverFromTheDelayCountsTowardsTheTween) {
  tweens.LocalMoveTo(boxT(), {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.25f);
  Run(1, 0.5f);  // 0.25 s of waiting, 0.25 s of moving
  EXPECT_TRUE(Near(boxT().localPosition(), {2.5f, 0, 0}));
}

// Both objects get the same move, so the time scale is the one difference: 0.2 s at half speed is
// 0.1 s and x = 1, against x = 2 unscaled. The scale is left at 0 here; the fixture's TearDown
// puts it back to 1 for later tests.
TEST_F(TweenTest, TimeScaleSlowsTweensUnlessTheyIgnoreIt) {
  Transform& other = engine.scene().CreateObject("other")->transform();
  tweens.LocalMoveTo(boxT(), {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
  tweens.LocalMoveTo(other, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
  Time::SetTimeScale(0.5f);
  Run(1, 0.2f);
  EXPECT_TRUE(Near(boxT().localPosition(), {1, 0, 0}));
  EXPECT_TRUE(Near(other.localPosition(), {2, 0, 0}));
  Time::SetTimeScale(0);  // paused game: only the unscaled tween goes on
  Run(1, 0.2f);
  EXPECT_TRUE(Near(boxT().localPosition(), {1, 0, 0}));
  EXPECT_TRUE(Near(other.localPosition(), {4, 0, 0}));
}

TEST_F(TweenTest, RotationTakesTheShortArcOrSpinsThroughEulerAngles) {
  struct Case {
    RotateMode mode;
    Vec3 from, to;
    float midYaw;  // yaw half-way through, as read back in [0, 360)
  };
  const Case cases[] = {
      {RotateMode::Shortest, {0, 350, 0}, {0, 10, 0}, 0},  // through 0, not through 180
      {RotateMode::Shortest, {0, 10, 0}, {0, 350, 0}, 0},
      {RotateMode::Euler, {0, 0, 0}, {0, 360, 0}, 180},   // a full turn
      {RotateMode::Euler, {0, 350, 0}, {0, 10, 0}, 180},  // numerically: the long way
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Str(c.from) + " to " + Str(c.to) + (c.mode == RotateMode::Euler ? " (Euler)" : ""));
    boxT().SetLocalEulerAngles(c.from);
    tweens.LocalRotateTo(boxT(), c.to, 1.0f, c.mode).SetEase(Ease::Linear);
    Run(1, 0.5f);
    const float yaw = boxT().localEulerAngles().y;
    // Compared as an angle difference, since a yaw of 359.99 is as good as 0 and a plain
    // subtraction would fail it. The same holds for the end of the full turn, where 360 may read
    // back as 0.
    EXPECT_NEAR(math::DeltaAngle(yaw, c.midYaw), 0, 1e-2f) << "yaw " << yaw;
    Run(1, 0.5f);
    EXPECT_NEAR(math::DeltaAngle(boxT().localEulerAngles().y, c.to.y), 0, 1e-3f);
  }
}

// Compares addresses: Get must return the fixture's own system, not another one that happens to
// work.
TEST_F(TweenTest, GetFindsTheEnginesSystem) {
  EXPECT_EQ(&Tweens::Get(), &tweens);
  Tweens::Get().ScaleTo(boxT(), Vec3(3), 0.1f);
  Run(1, 0.1f);
  EXPECT_EQ(boxT().localScale(), Vec3(3));
}

// Uses TEST rather than the fixture, which would create a tween system.
TEST(TweensWithoutSystem, GetReportsTheMissingSystemAndGoesOn) {
  Engine engine;
  Transform& t = engine.scene().CreateObject("lonely")->transform();
  // Must exist before Get is called, or the error would not be captured.
  LogCapture log;
  Tween tween = Tweens::Get().ScaleTo(t, Vec3(2), 0.1f);
  // Twice the tween's duration, so a tween that did run would have reached scale 2.
  engine.Frame(0.2f);
  EXPECT_EQ(log.Errors(),
            std::vector<std::string>{"Tweens: the running engine has no tween system; tweens will not move"});
  EXPECT_EQ(t.localScale(), Vec3(1));
  tween.Kill();
}

}  // namespace
}  // namespace hx::test
