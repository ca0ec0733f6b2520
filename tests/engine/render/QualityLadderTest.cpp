// The quality ladder without GL: what each rung costs, where it starts for a renderer, and
// how it moves with frame times fed to it, as tables of cases.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/QualityLadder.h"

namespace hx {
namespace {

// Checks the fixed tables of QualityLadder through its static functions, then the moving ladder
// through Feed(). A renderer's name gives software or not, that gives a starting level, and a
// ladder built at a level with adjusting on takes one frame time per call and may change its
// level. Frames just after the start or after a change are skipped as settling, and the rest are
// judged a window at a time by their median. Run lengths are built from the ladder's own
// constants, so the tables still hold if those are tuned.
TEST(QualityLadder, RungsCostLessFromHighToLowAndOnlyLowHasNoShadows) {
  const QualitySettings low = QualityLadder::Settings(QualityLevel::Low);
  const QualitySettings medium = QualityLadder::Settings(QualityLevel::Medium);
  const QualitySettings high = QualityLadder::Settings(QualityLevel::High);
  EXPECT_EQ(low.shadows, ShadowKind::None);
  EXPECT_EQ(medium.shadows, ShadowKind::Hard);
  EXPECT_EQ(high.shadows, ShadowKind::Soft);
  EXPECT_EQ(low.msaaSamples, 0);
  EXPECT_EQ(medium.msaaSamples, 0);
  EXPECT_GE(high.msaaSamples, 4);
  EXPECT_LT(low.resolutionScale, medium.resolutionScale);
  EXPECT_GE(low.resolutionScale, 0.5f) << "the lowest rung must still look like the game";
  EXPECT_EQ(high.resolutionScale, 1.0f);
  EXPECT_FALSE(low.trilinear) << "one mip level read per texel on the lowest rung";
  EXPECT_TRUE(medium.trilinear);
  EXPECT_TRUE(high.trilinear);
}

TEST(QualityLadder, NamesParseBackAndAutoIsNoFixedLevel) {
  // Name and Parse must be inverses for each level. "auto" has to fail to parse, so a caller must
  // handle it before treating the text as a fixed level.
  for (QualityLevel l : {QualityLevel::Low, QualityLevel::Medium, QualityLevel::High})
    EXPECT_EQ(QualityLadder::Parse(QualityLadder::Name(l)), l);
  EXPECT_FALSE(QualityLadder::Parse("auto"));
  EXPECT_FALSE(QualityLadder::Parse("ultra"));
  EXPECT_FALSE(QualityLadder::Parse(""));
}

TEST(QualityLadder, SoftwareRenderersStartLowAndGpusHigh) {
  struct Case {
    const char* renderer;
    bool software;
  };
  // The match has to find a software name inside a longer string, as in the ANGLE case. "Mesa"
  // alone must not count, since it also appears in the name of a real GPU.
  for (const Case& c :
       {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true}, Case{"Google SwiftShader", true},
        Case{"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)", true},
        Case{"Software Rasterizer", true}, Case{"Microsoft Basic Render Driver", true},
        Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false}, Case{"Adreno (TM) 640", false},
        Case{"Mali-G78", false}, Case{"Apple GPU", false}, Case{"", false}}) {
    EXPECT_EQ(QualityLadder::IsSoftwareRenderer(c.renderer), c.software) << c.renderer;
    EXPECT_EQ(QualityLadder::StartFor(c.software), c.software ? QualityLevel::Low : QualityLevel::High);
  }
}

// Feeds `frames` frames of `ms` each; the level after.
QualityLevel FeedRun(QualityLadder& ladder, int frames, float ms) {
  // Just the level after the last frame is returned, so a change that is undone within one run
  // would not show.
  for (int i = 0; i < frames; ++i) ladder.Feed(ms);
  return ladder.level();
}

TEST(QualityLadder, AutoMovesByTheMedianFrameTimeWithRoomBetweenUpAndDown) {
  const int settle = QualityLadder::kSettleFrames, window = QualityLadder::kWindow;
  // Frames of fast windows in a row needed to go up one rung, not counting the settling frames
  // before them.
  const int rise = QualityLadder::kFastWindowsToRise * window;
  struct Step {
    // Steps of a case feed the same ladder one after another, so settling and the count of fast
    // windows carry over from step to step.
    int frames;
    float ms;
    QualityLevel after;
  };
  struct Case {
    const char* what;
    QualityLevel start;
    std::vector<Step> steps;
  };
  // The times sit well clear of the thresholds: 5 ms and less is fast, 40 ms and more is slow, and
  // 12 to 19 ms is neither. In the last case the first step stops one window short of rising and
  // the 14 ms window clears that count. Without the restart, the third step would already rise in
  // its first window.
  const std::vector<Case> cases = {
      {"on budget, nothing moves", QualityLevel::Medium, {{settle + 10 * window, 16.0f, QualityLevel::Medium}}},
      {"slow frames step down once per window",
       QualityLevel::High,
       {{settle + window, 40.0f, QualityLevel::Medium}, {settle + window, 40.0f, QualityLevel::Low}}},
      {"the bottom rung stays the bottom", QualityLevel::Low, {{settle + 10 * window, 80.0f, QualityLevel::Low}}},
      {"settling frames after a change are not judged",
       QualityLevel::High,
       {{settle + window, 40.0f, QualityLevel::Medium}, {settle, 40.0f, QualityLevel::Medium}}},
      {"a slow window needs all its frames", QualityLevel::High, {{settle + window - 1, 40.0f, QualityLevel::High}}},
      {"fast frames step up only after several windows",
       QualityLevel::Low,
       {{settle + rise - 1, 5.0f, QualityLevel::Low}, {1, 5.0f, QualityLevel::Medium}}},
      {"the top rung stays the top", QualityLevel::High, {{settle + 10 * rise, 2.0f, QualityLevel::High}}},
      {"frames between the thresholds neither rise nor fall",
       QualityLevel::Medium,
       {{settle + 10 * rise, 12.0f, QualityLevel::Medium}, {settle + 10 * rise, 19.0f, QualityLevel::Medium}}},
      {"a stretch on budget restarts the count of fast windows",
       QualityLevel::Low,
       {{settle + rise - window, 5.0f, QualityLevel::Low},
        {window, 14.0f, QualityLevel::Low},
        {rise - window, 5.0f, QualityLevel::Low},
        {window, 5.0f, QualityLevel::Medium}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // `true` lets the ladder adjust itself. Each case gets a new one, so it begins with its own
    // settling frames.
    QualityLadder ladder(c.start, true);
    int n = 0;
    for (const Step& s : c.steps) EXPECT_EQ(FeedRun(ladder, s.frames, s.ms), s.after) << "step " << n++;
  }
}

TEST(QualityLadder, AMedianIgnoresSpikesAndAFixedLevelNeverMoves) {
  QualityLadder ladder(QualityLevel::High, true);
  // Uses up the settling frames first, so that the ten windows fed below are all judged.
  FeedRun(ladder, QualityLadder::kSettleFrames, 10.0f);
  // A third of the frames hitch (loading, another program busy): the median is still fine.
  for (int i = 0; i < 10 * QualityLadder::kWindow; ++i) ladder.Feed(i % 3 == 0 ? 200.0f : 14.0f);
  EXPECT_EQ(ladder.level(), QualityLevel::High);
  // The level alone would not show a drop followed by a climb back; the count of changes does. The
  // mean here is about 76 ms, slow enough to step down, while the median stays at 14.
  EXPECT_EQ(ladder.changes(), 0);

  // With adjusting off, frame times that would push a ladder down from High, or up from Low, must
  // leave the level alone.
  QualityLadder fixed(QualityLevel::High, false);
  EXPECT_EQ(FeedRun(fixed, 1000, 100.0f), QualityLevel::High);
  QualityLadder fixedLow(QualityLevel::Low, false);
  EXPECT_EQ(FeedRun(fixedLow, 1000, 1.0f), QualityLevel::Low);
  EXPECT_FALSE(fixed.adjusting());
}

}  // namespace
}  // namespace hx
