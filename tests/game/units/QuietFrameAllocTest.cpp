// The game's own side of a quiet frame allocates nothing. The real scene is played headless
// by the automatic player: without a GL context every allocation the counter sees is the
// game's (its libraries' included), so a frame in which nothing came or went must show none.
// A window adds only what the graphics driver allocates inside its calls, which the
// benchmarks report apart (driver_allocs_per_quiet_frame). The automatic player's own hand,
// which plays in the benchmarks too, is held to the same once it is warm.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "engine/core/AllocCounter.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/bot/BotHand.h"
#include "tests/support/GameRun.h"

namespace hexpress::test {
namespace {

TEST(QuietFrames, TheGameAllocatesNothingWhileNothingComesOrGoes) {
  ASSERT_TRUE(hx::AllocCounter::Installed());
  GameRun run({.seed = 1, .bot = true});
  ASSERT_TRUE(run.Frames(120));  // the first frames set up, bake fonts and fill pools
  hx::LogCapture log(false);
  int quiet = 0, worstFrame = -1;
  uint64_t spent = 0, worst = 0, driver = 0;
  bool lastCalm = false;
  for (int frame = 0; frame < 900; ++frame) {
    const uint32_t live = hx::Object::LiveCount();
    const size_t lines = log.Lines().size();
    const uint64_t a0 = hx::AllocCounter::Count(), d0 = hx::AllocCounter::DriverCount();
    ASSERT_TRUE(run.Frames(1));
    const uint64_t a = hx::AllocCounter::Count() - a0;
    // Quiet: no object came or went and nothing was told, in this frame or the one before
    // (a new object's first frame still sets itself up).
    const bool calm = hx::Object::LiveCount() == live && log.Lines().size() == lines;
    if (calm && lastCalm) {
      ++quiet;
      spent += a;
      driver += hx::AllocCounter::DriverCount() - d0;
      if (a > worst) worst = a, worstFrame = frame;
    }
    lastCalm = calm;
  }
  EXPECT_GT(quiet, 300) << "the bot's walk is mostly quiet frames";
  EXPECT_EQ(spent, 0u) << "worst quiet frame " << worstFrame << " allocated " << worst;
  EXPECT_EQ(driver, 0u) << "headless, nothing is the driver's";
}

// The automatic player plays in the benchmarks, so its taps and swipes must not put
// allocations into frames that are otherwise quiet: after its first gesture the hand
// re-arms the same script and player.
TEST(QuietFrames, TheBotsHandTapsAndSwipesWithoutAllocatingOnceWarm) {
  ASSERT_TRUE(hx::AllocCounter::Installed());
  GameRun run({.seed = 1});
  ASSERT_TRUE(run.Frames(5));
  const std::string button = "ShopButton";
  ASSERT_TRUE(BotHand::CanPress(button));
  BotHand hand;
  std::vector<hx::InputEvent> events;
  events.reserve(64);
  auto gestures = [&] {
    EXPECT_TRUE(BotHand::CanPress(button));
    EXPECT_TRUE(hand.Press(button));
    while (hand.busy()) events.clear(), hand.Drain(events);
    EXPECT_TRUE(hand.Swipe({100, 800}, {400, 820}));
    EXPECT_FALSE(hand.Press(button)) << "a gesture is still going";
    while (hand.busy()) events.clear(), hand.Drain(events);
  };
  gestures();
  const uint64_t before = hx::AllocCounter::Count();
  for (int i = 0; i < 3; ++i) gestures();
  EXPECT_EQ(hx::AllocCounter::Count() - before, 0u);
  EXPECT_EQ(hand.pressed().size(), 8u);
}

}  // namespace
}  // namespace hexpress::test
