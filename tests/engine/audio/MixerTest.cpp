// The mixer on its own, with made-up clips and a made-up clock: what a voice plays and for
// how long at each pitch, which voice gives way when all are busy, what the queue refuses,
// the master volume and mute (smooth, and without replaying what was missed), and the
// limiter holding a pile-up under the ceiling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/Mixer.h"

namespace hx::test {
namespace {

// Drives a Mixer by hand on one thread: a test stores clips by index, queues plays, then calls
// Render, which takes the queued commands, starts their voices and writes stereo samples. Time
// exists only as the number of frames rendered and the nowMs passed in, so results don't depend on
// the machine's speed. Voices, gains and the limiter carry over from one Render to the next, which
// is why some tests render stretches they never look at.
constexpr int kRate = 48000;

std::vector<float> Constant(size_t frames, float value) { return std::vector<float>(frames, value); }

// Counting from i + 1 keeps every sample above zero and distinct, so a skipped, repeated or
// shifted sample shows: Ramp(100) climbs from 0.005 to 0.5.
std::vector<float> Ramp(size_t frames) {
  std::vector<float> r(frames);
  for (size_t i = 0; i < frames; ++i) r[i] = 0.5f * float(i + 1) / float(frames);
  return r;
}

// Left channel of `frames` rendered frames; the right one must match it.
std::vector<float> Render(Mixer& m, int frames, uint32_t nowMs = 0) {
  // The filler is far outside what the tests expect, so a frame that Render leaves unwritten, or
  // adds to instead of overwriting, fails the caller's value checks.
  std::vector<float> stereo(size_t(frames) * 2, -7.0f);
  m.Render(stereo.data(), frames, nowMs);
  std::vector<float> left(static_cast<size_t>(frames));
  for (size_t i = 0; i < left.size(); ++i) {
    left[i] = stereo[2 * i];
    EXPECT_EQ(stereo[2 * i + 1], left[i]) << "frame " << i;
  }
  return left;
}

// Counts frames heard by exact comparison, which works only if the mixer's silence is exactly 0
// and the clip itself has no zero samples.
size_t NonZero(const std::vector<float>& s) {
  return size_t(std::count_if(s.begin(), s.end(), [](float v) { return v != 0.0f; }));
}

TEST(Mixer, PlaysAClipOnceAtItsVolumeThenFreesTheVoice) {
  Mixer m(kRate);
  m.SetClip(0, Ramp(100));
  ASSERT_TRUE(m.Queue(0, 0.5f, 1.0f, 0));
  const std::vector<float> out = Render(m, 300);
  const std::vector<float> clip = Ramp(100);
  for (size_t i = 0; i < 100; ++i) EXPECT_FLOAT_EQ(out[i], 0.5f * clip[i]) << i;
  for (size_t i = 100; i < 300; ++i) EXPECT_EQ(out[i], 0.0f) << i;
  EXPECT_EQ(m.activeVoices(), 0);
  EXPECT_EQ(NonZero(Render(m, 300)), 0u) << "played once";
}

TEST(Mixer, PitchChangesHowLongAClipLasts) {
  struct Case {
    float pitch;
    size_t frames;  // ceil(1000 / clamped pitch)
  };
  // The last three rows pin the limits: 10 acts as 4 (1000 / 4 = 250), 0.01 as 0.25 (1000 / 0.25 =
  // 4000), and NAN as 1. At 1.5 the clip ends after 666.7 frames, so the partly covered frame
  // counts too.
  const Case cases[] = {{1, 1000}, {2, 500}, {0.5f, 2000}, {1.5f, 667}, {10, 250}, {0.01f, 4000}, {NAN, 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pitch);
    Mixer m(kRate);
    m.SetClip(0, Constant(1000, 0.25f));
    ASSERT_TRUE(m.Queue(0, 1, c.pitch, 0));
    EXPECT_EQ(NonZero(Render(m, 5000)), c.frames);
  }
}

TEST(Mixer, SlowPlaysInterpolateBetweenSamples) {
  Mixer m(kRate);
  m.SetClip(0, std::vector<float>{0.2f, 0.4f, 0.6f});
  ASSERT_TRUE(m.Queue(0, 1, 0.5f, 0));
  const std::vector<float> out = Render(m, 8);
  // Half pitch reads at 0, 0.5, 1, 1.5, 2 and 2.5. The last lies between 0.6 and the silence past
  // the end, giving 0.3; position 3 is over.
  const float expected[] = {0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.3f, 0, 0};  // the clip ends in silence
  for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(out[i], expected[i], 1e-6f) << i;
}

TEST(Mixer, RefusesWhatCannotPlay) {
  struct Case {
    const char* what;
    int clip;
    float volume;
  };
  // NAN needs its own row because every ordered comparison with it is false: a bare "volume <= 0"
  // test would let it in.
  const Case cases[] = {{"unknown clip", 5, 1}, {"clip out of range", 99, 1}, {"negative clip", -1, 1},
                        {"silent", 0, 0},       {"negative volume", 0, -1},   {"volume not a number", 0, NAN}};
  for (const Case& c : cases) {
    Mixer m(kRate);
    m.SetClip(0, Constant(100, 0.5f));
    EXPECT_FALSE(m.Queue(c.clip, c.volume, 1, 0)) << c.what;
    EXPECT_EQ(NonZero(Render(m, 200)), 0u) << c.what;
  }
  Mixer loud(kRate);
  loud.SetClip(0, Constant(100, 0.5f));
  ASSERT_TRUE(loud.Queue(0, 3, 1, 0));
  EXPECT_FLOAT_EQ(Render(loud, 1)[0], 0.5f) << "volume is at most 1";
}

TEST(Mixer, AFullSetOfVoicesLetsTheOldestGo) {
  Mixer m(kRate);
  m.SetClip(0, Constant(10000, 0.05f));  // the first play
  m.SetClip(1, Constant(10000, 0.01f));  // fifteen more
  m.SetClip(2, Constant(10000, 0.02f));  // one too many
  ASSERT_TRUE(m.Queue(0, 1, 1, 0));
  // Rendering here starts the first play ten frames ahead of the others, which makes it the single
  // oldest voice.
  Render(m, 10);
  for (int i = 0; i < Mixer::kVoices - 1; ++i) ASSERT_TRUE(m.Queue(1, 1, 1, 0));
  Render(m, 10);
  EXPECT_EQ(m.activeVoices(), Mixer::kVoices);
  ASSERT_TRUE(m.Queue(2, 1, 1, 0));
  const std::vector<float> out = Render(m, 10);
  EXPECT_EQ(m.activeVoices(), Mixer::kVoices);
  EXPECT_EQ(m.stolen(), 1u);
  // Had a later voice given way instead, the sum would be 0.05 + 14 * 0.01 + 0.02 = 0.21 rather
  // than 0.17.
  EXPECT_NEAR(out[5], 15 * 0.01f + 0.02f, 1e-5f) << "the first play made way";
}

TEST(Mixer, TheQueueHoldsWhatOneCallbackTakesAndCountsTheRest) {
  Mixer m(kRate);
  m.SetClip(0, Constant(1000, 0.01f));
  int accepted = 0;
  // No Render runs in between, so nothing empties the queue and exactly the last six plays are
  // refused.
  for (uint32_t i = 0; i < Mixer::kQueueSize + 6; ++i) accepted += m.Queue(0, 1, 1, 0);
  EXPECT_EQ(accepted, int(Mixer::kQueueSize));
  EXPECT_EQ(m.queueFull(), 6u);
  Render(m, 10);
  EXPECT_EQ(m.activeVoices(), Mixer::kVoices);
  EXPECT_TRUE(m.Queue(0, 1, 1, 0)) << "room again once the audio thread took the commands";
}

TEST(Mixer, PlaysThatWaitedTooLongAreDropped) {
  struct Case {
    uint32_t stamp, now;
    bool plays;
  };
  // The limit itself still plays; one millisecond more does not. In the wrap row the unsigned
  // difference 0x10 - 0xffffff80 is 0x90, or 144 ms, whereas comparing the raw stamps would see a
  // time far in the past.
  const Case cases[] = {{1000, 1000, true},
                        {1000, 1000 + Mixer::kMaxWaitMs, true},
                        {1000, 1001 + Mixer::kMaxWaitMs, false},
                        {0xffffff80u, 0x10u, true}};  // across the clock's wrap
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stamp << " -> " << c.now);
    Mixer m(kRate);
    m.SetClip(0, Constant(100, 0.5f));
    ASSERT_TRUE(m.Queue(0, 1, 1, c.stamp));
    EXPECT_EQ(NonZero(Render(m, 200, c.now)) > 0, c.plays);
    EXPECT_EQ(m.stale(), c.plays ? 0u : 1u);
  }
}

TEST(Mixer, RendersTheSameInAnyBlockSize) {
  auto play = [](Mixer& m) {
    m.SetClip(0, Ramp(700));
    m.SetClip(1, Constant(300, -0.2f));
    m.Queue(0, 0.8f, 1.3f, 0);
    m.Queue(1, 0.5f, 0.7f, 0);
  };
  Mixer whole(kRate);
  play(whole);
  const std::vector<float> expected = Render(whole, 1000);
  // Both clips end inside the 1000 frames (after 539 and 429), so block edges fall before, between
  // and after the endings. The match is exact, so fractional positions and gains must carry across
  // calls unrounded.
  for (int block : {1, 7, 256, 257, 300}) {
    Mixer m(kRate);
    play(m);
    std::vector<float> got;
    while (got.size() < expected.size()) {
      const int n = std::min(block, int(expected.size() - got.size()));
      const std::vector<float> part = Render(m, n);
      got.insert(got.end(), part.begin(), part.end());
    }
    EXPECT_EQ(got, expected) << "blocks of " << block;
  }
}

TEST(Mixer, MasterVolumeScalesAndMovesWithoutAStep) {
  Mixer m(kRate);
  m.SetClip(0, Constant(kRate, 0.4f));
  m.SetMasterVolume(0.5f);
  Render(m, kRate / 5);  // the gain settles (10 ms smoothing)
  ASSERT_TRUE(m.Queue(0, 1, 1, 0));
  std::vector<float> out = Render(m, 100);
  EXPECT_NEAR(out[50], 0.2f, 1e-4f);
  m.SetMasterVolume(1);
  out = Render(m, kRate / 10);
  float steepest = 0;
  for (size_t i = 1; i < out.size(); ++i) steepest = std::max(steepest, std::abs(out[i] - out[i - 1]));
  // A jump from 0.5 to 1 within one frame would be a step of 0.2, a hundred times this bound.
  EXPECT_LT(steepest, 0.002f) << "a volume change ramps";
  EXPECT_NEAR(out.back(), 0.4f, 1e-4f);
  for (float v : {-1.0f, 2.0f, NAN}) {
    m.SetMasterVolume(v);
    EXPECT_GE(m.masterVolume(), 0.0f);
    EXPECT_LE(m.masterVolume(), 1.0f);
  }
}

TEST(Mixer, MutedVoicesPlayOnUnheard) {
  Mixer m(kRate);
  m.SetClip(0, Constant(kRate / 2, 0.4f));  // half a second
  ASSERT_TRUE(m.Queue(0, 1, 1, 0));
  Render(m, kRate / 10);
  m.SetMuted(true);
  std::vector<float> out = Render(m, kRate / 5);
  float steepest = 0;
  for (size_t i = 1; i < out.size(); ++i) steepest = std::max(steepest, std::abs(out[i] - out[i - 1]));
  EXPECT_LT(steepest, 0.002f) << "muting fades";
  // Exactly zero, not merely close: an exponential fade alone would still leave a tiny remainder
  // after 0.2 s.
  EXPECT_EQ(out.back(), 0.0f);
  EXPECT_EQ(m.activeVoices(), 1);
  m.SetMuted(false);
  // Of the clip's 24000 frames, 4800 and 9600 have passed, leaving 9600. Rendering 24000 more
  // would expose a restart from the beginning.
  out = Render(m, kRate / 2);
  // 0.1 + 0.2 seconds went by: 0.2 s are left to hear, not the whole clip again.
  EXPECT_NEAR(double(NonZero(out)), kRate * 0.2, 2);
  EXPECT_EQ(m.activeVoices(), 0);
}

TEST(Mixer, APileUpIsTurnedDownUnderTheCeilingAndRecovers) {
  Mixer m(kRate);
  m.SetClip(0, Constant(kRate / 10, 1.0f));
  m.SetClip(1, Constant(1000, 0.5f));
  for (int i = 0; i < Mixer::kVoices; ++i) ASSERT_TRUE(m.Queue(0, 1, 1, 0));
  const std::vector<float> loud = Render(m, kRate / 10);
  // Checked from the very first frame: all voices start together at full level, so the limiter may
  // not overshoot while it reacts.
  for (float v : loud) ASSERT_LE(std::abs(v), Mixer::kCeiling);
  EXPECT_GT(loud[loud.size() / 2], 0.8f * Mixer::kCeiling) << "turned down, not silenced";
  Render(m, kRate);  // a second of quiet
  ASSERT_TRUE(m.Queue(1, 1, 1, 0));
  EXPECT_NEAR(Render(m, 100)[50], 0.5f, 0.005f) << "the limiter let go";
}

}  // namespace
}  // namespace hx::test
