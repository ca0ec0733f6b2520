// Scroll view motion through real frames: a fling keeps going and slows by the
// deceleration rate, a pull past an end meets resistance and springs back without
// overshooting, and code can write the position and the velocity while it moves.
#include <cmath>

#include "engine/ui/ScrollView.h"
#include "tests/engine/ui/UiTestUtil.h"

namespace hx::test {
namespace {

constexpr float kDt = 1.0f / 60;

// An 800-wide window at (140,350)-(940,650); content 2400 wide, resting at its left end.
// Its anchored x runs from 0 (left end) to -1600 (right end).
struct Strip {
  UiBench ui;
  ScrollView* view;
  RectTransform* content;
  int begins = 0, ends = 0;

  Strip() {
    Image* window = ui.Panel("Window", nullptr, {540, 500}, {800, 300});
    view = window->gameObject().AddComponent<ScrollView>();
    content = ui.Element("Content", &window->transform(), {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {2400, 300}});
    ui.Panel("Tile", &content->transform(), {100, 150}, {180, 180});
    view->content = content;
    view->onBeginDrag.Add([this] { ++begins; });
    view->onEndDrag.Add([this] { ++ends; });
    ui.Frame();
  }
  float x() const { return content->anchoredPosition().x; }
  // Drags by `step` pixels a frame for `frames` frames, then lets go.
  void Fling(float startX, float step, int frames) {
    ui.Press({startX, 500});
    float px = startX;
    for (int i = 0; i < frames; ++i) {
      px += step;
      ui.Drag({px, 500});
      ui.Frame(kDt);
    }
    ui.Release({px, 500});
  }
};

TEST(ScrollView, FlingKeepsMovingAndSlowsByTheDecelerationRate) {
  Strip s;
  s.Fling(800, -20, 10);
  EXPECT_EQ(s.begins, 1);
  EXPECT_EQ(s.ends, 1);
  EXPECT_NEAR(s.x(), -200, 1e-3f) << "followed the finger exactly";
  const float releaseSpeed = s.view->velocity().x;
  EXPECT_LT(releaseSpeed, -600) << "picked up the finger's speed (1200 px/s)";
  EXPECT_GT(releaseSpeed, -1200);

  float last = s.x(), lastStep = 0;
  const float perFrame = std::pow(0.135f, kDt);
  for (int f = 0; f < 30; ++f) {
    s.ui.Frame(kDt);
    const float step = s.x() - last;
    EXPECT_LT(step, 0) << "still moving on frame " << f;
    if (f > 0) {
      EXPECT_NEAR(step / lastStep, perFrame, 1e-3f) << "decays by rate^dt on frame " << f;
    }
    last = s.x(), lastStep = step;
  }
  // Coasting ends close to where v / ln(1/rate) says, well inside the strip.
  for (int f = 0; f < 600; ++f) s.ui.Frame(kDt);
  EXPECT_EQ(s.view->velocity().x, 0);
  const float coast = releaseSpeed / std::log(1 / 0.135f);
  EXPECT_NEAR(s.x(), -200 + coast, 25);
}

TEST(ScrollView, NoInertiaStopsAtTheRelease) {
  Strip s;
  s.view->inertia = false;
  s.Fling(800, -20, 10);
  const float at = s.x();
  for (int f = 0; f < 30; ++f) s.ui.Frame(kDt);
  EXPECT_EQ(s.x(), at);
}

TEST(ScrollView, PullPastTheEndResistsAndSpringsBack) {
  Strip s;
  s.ui.Press({300, 500});
  s.ui.Drag({500, 500});  // 200 px right, past the left end
  s.ui.Frame(kDt);
  const float pulled = s.x();
  EXPECT_GT(pulled, 0);
  EXPECT_LT(pulled, 150) << "rubber-banding: less than the finger moved";
  s.ui.Release({500, 500});
  // The finger's speed may carry it a little further out first; from then on it only
  // heads back, and never past the end.
  float prev = s.x();
  bool returning = false;
  for (int f = 0; f < 90; ++f) {
    s.ui.Frame(kDt);
    if (s.x() < prev) returning = true;
    if (returning) {
      EXPECT_LE(s.x(), prev + 1e-4f) << "no bounce, frame " << f;
    }
    EXPECT_GE(s.x(), -1e-3f) << "never past the end, frame " << f;
    EXPECT_LT(s.x(), 150) << "frame " << f;
    prev = s.x();
  }
  EXPECT_NEAR(s.x(), 0, 0.5f);
  EXPECT_NEAR(s.view->OutOfBounds().x, 0, 0.5f);
}

TEST(ScrollView, ThrownPastTheFarEndComesBackToIt) {
  Strip s;
  s.content->SetAnchoredPosition({-1500, 0});
  s.view->SetVelocity({-3000, 0});
  float lowest = 0;
  for (int f = 0; f < 180; ++f) {
    s.ui.Frame(kDt);
    lowest = std::min(lowest, s.x());
  }
  EXPECT_LT(lowest, -1600) << "overshot the end under its own speed";
  EXPECT_NEAR(s.x(), -1600, 0.5f);
}

TEST(ScrollView, PositionAndVelocityAreWritableWhileMoving) {
  Strip s;
  s.view->SetVelocity({-600, 0});
  s.ui.Frame(kDt);
  const float expectedStep = -600 * std::pow(0.135f, kDt) * kDt;
  EXPECT_NEAR(s.x(), expectedStep, 1e-3f);
  // Jump it elsewhere mid-coast: it coasts on from there.
  s.content->SetAnchoredPosition({-900, 0});
  const float v = s.view->velocity().x;
  s.ui.Frame(kDt);
  EXPECT_NEAR(s.x(), -900 + v * std::pow(0.135f, kDt) * kDt, 1e-3f);
  // A finger landing on it stops it.
  s.ui.Press({500, 500});
  EXPECT_EQ(s.view->velocity().x, 0);
  s.ui.Release({500, 500});
  const float at = s.x();
  s.ui.Frame(kDt);
  EXPECT_EQ(s.x(), at);
  EXPECT_EQ(s.begins, 0) << "a press without a drag is no drag";
}

TEST(ScrollView, OnlyTheEnabledAxisMoves) {
  Strip s;
  s.ui.Press({800, 500});
  s.ui.Drag({700, 560});
  s.ui.Release({700, 560});
  EXPECT_NEAR(s.content->anchoredPosition().x, -100, 1e-3f);
  EXPECT_EQ(s.content->anchoredPosition().y, 0);
}

}  // namespace
}  // namespace hx::test
