// How tweens end other than by running out: killed, zero-length, left without a target,
// replaced from their own completion callback, cleared with the scene. Each of these is a
// way a popup or a bouncing coin in the game ends up stuck, doubled or crashing if the
// tween system gets it wrong; the sanitizer build turns a stale pointer here into a failure.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/engine/tween/TweenFixture.h"

namespace hx::test {
namespace {

TEST_F(TweenTest, KillCancelsEveryTweenOfItsTargetWhereItStands) {
  Transform& other = engine.scene().CreateObject("other")->transform();
  int boxCalls = 0, otherCalls = 0;
  Tween scale = tweens.ScaleTo(boxT(), Vec3(3), 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++boxCalls; });
  Tween move = tweens.LocalMoveTo(boxT(), {4, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++boxCalls; });
  Tween waiting = tweens.ScaleTo(boxT(), Vec3(9), 0.1f).SetDelay(5).OnComplete([&] { ++boxCalls; });
  tweens.ScaleTo(other, Vec3(2), 1.0f).OnComplete([&] { ++otherCalls; });
  Run(2, 0.25f);

  EXPECT_EQ(tweens.Kill(boxT()), 3);
  EXPECT_FALSE(tweens.IsTweening(boxT()));
  EXPECT_TRUE(tweens.IsTweening(other));
  EXPECT_FALSE(scale.IsActive());
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(waiting.IsActive());
  Run(8, 0.25f);
  EXPECT_EQ(boxCalls, 0) << "a killed tween must not complete";
  EXPECT_TRUE(Near(boxT().localScale(), Vec3(2))) << "stays where it was when killed";
  EXPECT_TRUE(Near(boxT().localPosition(), {2, 0, 0}));
  EXPECT_EQ(otherCalls, 1);
  EXPECT_EQ(tweens.Kill(boxT()), 0);
}

TEST_F(TweenTest, KillingOneHandleLeavesTheTargetsOtherTweens) {
  int calls = 0;
  Tween scale = tweens.ScaleTo(boxT(), Vec3(3), 0.5f).OnComplete([&] { calls += 1; });
  Tween move = tweens.LocalMoveTo(boxT(), {4, 0, 0}, 0.5f).OnComplete([&] { calls += 10; });
  Run(1, 0.1f);
  scale.Kill();
  scale.Kill();  // twice is harmless
  EXPECT_FALSE(scale.IsActive());
  EXPECT_TRUE(move.IsActive());
  Run(5, 0.1f);
  EXPECT_EQ(calls, 10);
  EXPECT_EQ(boxT().localPosition(), Vec3(4, 0, 0));
  EXPECT_NE(boxT().localScale(), Vec3(3));
}

TEST_F(TweenTest, ZeroDurationCompletesOnTheNextUpdate) {
  for (float duration : {0.0f, -1.0f}) {
    SCOPED_TRACE("duration " + std::to_string(duration));
    boxT().SetLocalScale(Vec3(1));
    int calls = 0;
    Tween t = tweens.ScaleTo(boxT(), Vec3(5), duration).SetEase(Ease::OutBack).OnComplete([&] { ++calls; });
    EXPECT_EQ(boxT().localScale(), Vec3(1)) << "nothing happens before the tween update";
    EXPECT_TRUE(t.IsActive());
    Run(1, 0.0f);  // even a frame that takes no time
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(boxT().localScale(), Vec3(5));
    Run(3, 0.1f);
    EXPECT_EQ(calls, 1);
  }
}

TEST_F(TweenTest, DestroyedTargetDropsItsTweensSilently) {
  int calls = 0;
  Tween scale = tweens.ScaleTo(boxT(), Vec3(3), 0.3f).OnComplete([&] { ++calls; });
  // The setter writes into the Panel: running it after the Panel is gone would be a
  // use-after-free the sanitizer build reports.
  Tween fade = tweens
                   .To(
                       *panel, [p = panel] { return p->alpha; }, [p = panel](float a) { p->alpha = a; }, 0.0f, 0.3f)
                   .OnComplete([&] { ++calls; });
  Run(1, 0.1f);
  hx::Destroy(box);
  Run(1, 0.1f);  // destruction takes effect at the end of this frame
  EXPECT_FALSE(scale.IsActive());
  EXPECT_FALSE(fade.IsActive());
  Run(3, 0.1f);  // the frame their time runs out comes and goes
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
  scale.Kill();
}

TEST_F(TweenTest, DestroyedComponentTargetDropsOnlyItsOwnTweens) {
  int calls = 0;
  tweens
      .To(
          *panel, [p = panel] { return p->anchored; }, [p = panel](Vec2 a) { p->anchored = a; }, Vec2(100, 0), 0.3f)
      .OnComplete([&] { calls += 1; });
  tweens.ScaleTo(boxT(), Vec3(2), 0.3f).OnComplete([&] { calls += 10; });
  Run(1, 0.1f);
  hx::Destroy(panel);
  Run(4, 0.1f);
  EXPECT_EQ(calls, 10);
  EXPECT_EQ(boxT().localScale(), Vec3(2));
}

TEST_F(TweenTest, CompletionCallbackChainsANewTweenOnTheSameTarget) {
  std::vector<std::string> events;
  tweens.ScaleTo(boxT(), Vec3(2), 0.2f).SetEase(Ease::Linear).OnComplete([&] {
    events.push_back("grown " + std::to_string(Time::FrameCount()));
    EXPECT_FALSE(tweens.IsTweening(boxT())) << "the finished tween has already left";
    tweens.ScaleTo(boxT(), Vec3(1), 0.2f).SetEase(Ease::Linear).OnComplete([&] {
      events.push_back("shrunk " + std::to_string(Time::FrameCount()));
    });
    EXPECT_TRUE(tweens.IsTweening(boxT()));
  });
  Run(2, 0.1f);
  EXPECT_EQ(boxT().localScale(), Vec3(2)) << "the new tween waits for the next update";
  Run(1, 0.1f);
  EXPECT_TRUE(Near(boxT().localScale(), Vec3(1.5f))) << "and starts from where the first one ended";
  Run(3, 0.1f);
  EXPECT_EQ(events, (std::vector<std::string>{"grown 2", "shrunk 4"}));
  EXPECT_EQ(boxT().localScale(), Vec3(1));
}

TEST_F(TweenTest, CallbackMayKillAndRestartAndGrowThePool) {
  // A callback that starts many tweens grows the pool while the update walks it.
  std::vector<Transform*> coins;
  for (int i = 0; i < 64; ++i) coins.push_back(&engine.scene().CreateObject("coin")->transform());
  int landed = 0;
  tweens.ScaleTo(boxT(), Vec3(2), 0.1f).OnComplete([&] {
    tweens.Kill(boxT());
    tweens.LocalMoveTo(boxT(), {0, 1, 0}, 0.1f);
    for (Transform* c : coins) tweens.LocalMoveTo(*c, {0, 5, 0}, 0.2f).OnComplete([&] { ++landed; });
  });
  // A later tween in the same update, killed by the callback before its turn.
  int killedCalls = 0;
  tweens.ScaleTo(boxT(), Vec3(7), 0.1f).OnComplete([&] { ++killedCalls; });
  Run(1, 0.1f);
  EXPECT_EQ(killedCalls, 0);
  EXPECT_EQ(boxT().localScale(), Vec3(2));
  EXPECT_EQ(tweens.ActiveCount(), 65u);
  Run(2, 0.1f);
  EXPECT_EQ(landed, 64);
  EXPECT_EQ(boxT().localPosition(), Vec3(0, 1, 0));
  for (Transform* c : coins) EXPECT_EQ(c->localPosition(), Vec3(0, 5, 0));
}

TEST_F(TweenTest, ValueFunctionsMayStartTweensWhileTheyRun) {
  // A getter or setter that starts tweens grows the pool under its own feet. The functions
  // capture one pointer, small enough to live inside the pool entry itself: run from there,
  // they would read their capture from freed memory after the growth, which the sanitizer
  // build reports.
  struct Sparks {
    Tweens* tweens;
    Panel* panel;
    std::vector<Transform*> sparks;
    size_t next = 0;
    std::vector<float> written;  // x of each value written
    void Burst(int n) {
      for (int i = 0; i < n && next < sparks.size(); ++i) tweens->ScaleTo(*sparks[next++], Vec3(0), 0.1f);
    }
  } s{&tweens, panel, {}};
  for (int i = 0; i < 40; ++i) s.sparks.push_back(&engine.scene().CreateObject("spark")->transform());
  panel->anchored3D = Vec3(1);
  tweens
      .To(
          *panel,
          [c = &s] {
            c->Burst(20);
            return c->panel->anchored3D;
          },
          [c = &s](Vec3 v) {
            c->Burst(10);
            c->written.push_back(v.x);
            c->panel->anchored3D = v;
          },
          Vec3(0), 0.2f)
      .SetEase(Ease::Linear);
  Run(2, 0.1f);
  EXPECT_EQ(s.written, (std::vector<float>{0.5f, 0.0f}));
  EXPECT_EQ(s.next, 40u);
  Run(1, 0.1f);
  for (Transform* t : s.sparks) EXPECT_EQ(t->localScale(), Vec3(0));
}

TEST_F(TweenTest, AnOldHandleNeverReachesTheTweenThatReusedItsSlot) {
  Tween first = tweens.ScaleTo(boxT(), Vec3(2), 0.1f);
  Run(1, 0.1f);
  EXPECT_FALSE(first.IsActive());
  int calls = 0;
  Tween second = tweens.ScaleTo(boxT(), Vec3(3), 0.2f).SetEase(Ease::Linear).OnComplete([&] { ++calls; });
  // Calls through the stale handle must not touch the new tween.
  first.SetDelay(10).SetEase(Ease::InBack).OnComplete([&] { calls += 100; }).SetUpdate(true);
  first.Kill();
  EXPECT_TRUE(second.IsActive());
  Run(2, 0.1f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(boxT().localScale(), Vec3(3));
  Tween empty;
  EXPECT_FALSE(empty.IsActive());
  empty.Kill();
}

TEST(TweenHandle, StaysHarmlessAfterItsSystemIsGone) {
  Tween handle;
  {
    Engine engine;
    Tweens tweens{engine};
    handle = tweens.ScaleTo(engine.scene().CreateObject("o")->transform(), Vec3(2), 1.0f);
    EXPECT_TRUE(handle.IsActive());
  }
  EXPECT_FALSE(handle.IsActive());
  handle.SetEase(Ease::Linear).Kill();
}

TEST_F(TweenTest, SceneChangeLetsGoOfTweensAndWhatTheyHoldWithoutCompletingThem) {
  engine.SetSceneLoader([](Scene& s, const std::string&) {
    s.CreateObject("fresh");
    return true;
  });
  auto held = std::make_shared<int>(0);  // stands in for what a callback keeps alive
  int calls = 0;
  tweens.ScaleTo(boxT(), Vec3(2), 0.5f).OnComplete([&calls, held] { ++calls; });
  std::weak_ptr<int> watch = held;
  held.reset();
  Run(1, 0.1f);
  engine.LoadScene("next");
  Run(1, 0.1f);  // the load happens at the end of this frame
  EXPECT_EQ(tweens.ActiveCount(), 0u);
  EXPECT_TRUE(watch.expired()) << "the old scene's callbacks are released with it";
  Run(5, 0.1f);
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace hx::test
