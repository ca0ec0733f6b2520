// The music loop and its place in the mixer: the loop lasts its eight bars at any rate, is
// the same every time, stays under its quiet peak with no DC, has no seam where its end
// meets its start, and is busy all the way through (no silent stretch); in the mixer it
// plays round and round under the effects, and the effects' and the music's gains each
// silence only their part, smoothly. The loop is written to /tmp for listening.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/MusicSynth.h"
#include "tests/engine/audio/WavFile.h"

namespace hx {
namespace {

constexpr int kRate = 48000;

std::vector<float> Left(Mixer& m, int frames) {
  std::vector<float> stereo(size_t(frames) * 2);
  m.Render(stereo.data(), frames, 0);
  std::vector<float> left(size_t(frames), 0);
  for (size_t i = 0; i < left.size(); ++i) left[i] = stereo[2 * i];
  return left;
}

float Peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  float p = 0;
  for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::abs(s[i]));
  return p;
}

TEST(Music, TheLoopIsEightBarsQuietSeamlessAndBusyThroughout) {
  const std::vector<float> loop = SynthesizeMusic(kRate);
  EXPECT_NEAR(MusicLoopSeconds(), 8 * 4 * 60.0 / 112, 1e-9);
  EXPECT_EQ(loop.size(), size_t(std::lround(MusicLoopSeconds() * kRate)));
  EXPECT_EQ(SynthesizeMusic(22050).size(), size_t(std::lround(MusicLoopSeconds() * 22050)));
  EXPECT_EQ(loop, SynthesizeMusic(kRate)) << "deterministic";
  EXPECT_NEAR(Peak(loop), 0.32f, 1e-4f);
  double sum = 0;
  for (float v : loop) sum += v;
  EXPECT_LT(std::abs(sum / double(loop.size())), 2e-3) << "no DC";
  // The wrap from the last sample to the first is no bigger a step than the loop makes
  // anywhere else: no click at the seam.
  float biggestStep = 0;
  for (size_t i = 1; i < loop.size(); ++i) biggestStep = std::max(biggestStep, std::abs(loop[i] - loop[i - 1]));
  EXPECT_LE(std::abs(loop.front() - loop.back()), biggestStep);
  // Every quarter of a second has something going on.
  const size_t window = kRate / 4;
  for (size_t at = 0; at + window <= loop.size(); at += window)
    EXPECT_GT(Peak(loop, at, at + window), 0.02f) << "quiet from " << double(at) / kRate << " s";
  test::WriteWav((std::filesystem::temp_directory_path() / "hexpress-music.wav").string(), loop, kRate);
}

// Made a piece at a time (a page with one thread makes one piece a frame): the same samples
// as made at once, in a bar a step and two more steps, and nothing to take before the end.
TEST(Music, MadeAPieceAtATimeItIsTheSameLoop) {
  MusicMaker maker(22050);
  int steps = 0;
  while (!maker.done()) {
    EXPECT_TRUE(maker.Take().empty()) << "taken half made at step " << steps;
    maker.Step();
    ++steps;
  }
  EXPECT_EQ(steps, 8 + 2) << "a bar a step, then the tune, then the level";
  EXPECT_TRUE(maker.Step()) << "done stays done";
  EXPECT_EQ(maker.Take(), SynthesizeMusic(22050));
  EXPECT_TRUE(maker.Take().empty()) << "handed over once";
}

TEST(Music, TheMixerPlaysItRoundAndRoundUnderTheEffects) {
  Mixer m(kRate);
  std::vector<float> loop(1000);
  for (size_t i = 0; i < loop.size(); ++i) loop[i] = 0.1f * std::sin(float(i) * 0.05f);
  m.SetMusic(loop);
  EXPECT_EQ(m.MusicFrames(), 1000u);
  const std::vector<float> out = Left(m, 2500);
  for (size_t i : {size_t(10), size_t(500), size_t(1210), size_t(2499)})
    EXPECT_NEAR(out[i], loop[i % 1000], 1e-5f) << "frame " << i;
  EXPECT_EQ(m.musicPosition(), 500u);
}

// The loop is held at 16 bits against its own peak, not at a fixed full scale: a quiet loop
// keeps its fine detail; a silent one, or one with a broken sample, plays without noise.
TEST(Music, TheLoopIsHeldAtSixteenBitsOfItsOwnLevel) {
  struct Case {
    const char* what;
    float level;
  };
  for (const Case& c : {Case{"quiet", 0.02f}, Case{"loud", 0.8f}, Case{"silent", 0.0f}}) {
    SCOPED_TRACE(c.what);
    Mixer m(kRate);
    std::vector<float> loop(1000);
    for (size_t i = 0; i < loop.size(); ++i) loop[i] = c.level * std::sin(float(i) * 0.031f);
    m.SetMusic(loop);
    const std::vector<float> out = Left(m, 1000);
    float worst = 0;
    for (size_t i = 0; i < 1000; ++i) worst = std::max(worst, std::abs(out[i] - loop[i]));
    EXPECT_LE(worst, c.level / 32767.0f + 1e-7f) << "half a step of 16 bits over the loop's own peak";
  }
  Mixer m(kRate);
  std::vector<float> broken(100, 0.1f);
  broken[7] = std::nanf("");
  m.SetMusic(broken);
  const std::vector<float> out = Left(m, 100);
  EXPECT_EQ(out[7], 0.0f);
  EXPECT_NEAR(out[8], 0.1f, 1e-5f);
}

// The loop is made beside the first frames: rendering runs silent for music until a
// thread hands the loop over, and then plays it from its start; a second hand-over is
// ignored.
TEST(Music, ALoopHandedOverWhileRenderingStartsFromItsBeginning) {
  Mixer m(kRate);
  std::vector<float> loop(1000);
  for (size_t i = 0; i < loop.size(); ++i) loop[i] = 0.1f + 0.0001f * float(i);
  EXPECT_EQ(m.MusicFrames(), 0u);
  std::vector<float> before = Left(m, 300);
  for (float v : before) ASSERT_EQ(v, 0.0f) << "no music yet";
  std::thread maker([&m, loop] { m.PublishMusic(loop); });
  maker.join();
  EXPECT_EQ(m.MusicFrames(), 1000u);
  const std::vector<float> out = Left(m, 1500);
  for (size_t i : {size_t(0), size_t(10), size_t(999), size_t(1200)})
    EXPECT_NEAR(out[i], loop[i % 1000], 1e-5f) << "frame " << i;
  m.PublishMusic(std::vector<float>(50, 0.9f));
  EXPECT_EQ(m.MusicFrames(), 1000u) << "the first loop stays";
}

TEST(Music, EachGainSilencesItsPartSmoothly) {
  struct Case {
    const char* what;
    float effects, music;
    bool hearEffect, hearMusic;
  };
  const Case cases[] = {
      {"both on", 1, 1, true, true},
      {"sounds off", 0, 1, false, true},
      {"music off", 1, 0, true, false},
      {"both off", 0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mixer m(kRate);
    m.SetMusic(std::vector<float>(4800, 0.1f));  // a steady level, easy to see
    m.SetClip(0, std::vector<float>(48000, 0.2f));
    m.SetEffectsGain(c.effects);
    m.SetMusicGain(c.music);
    ASSERT_TRUE(m.Queue(0, 1, 1, 0));
    const std::vector<float> out = Left(m, 9600);
    // After the gains have settled (well within 0.1 s): the sum of what is heard.
    const float expect = (c.hearEffect ? 0.2f : 0.0f) + (c.hearMusic ? 0.1f : 0.0f);
    EXPECT_NEAR(out.back(), expect, 1e-3f);
    float step = 0;
    for (size_t i = 1; i < out.size(); ++i) step = std::max(step, std::abs(out[i] - out[i - 1]));
    EXPECT_LT(step, 0.05f) << "a gain moves over milliseconds, never in one step";
  }
  Mixer m(kRate);
  m.SetEffectsGain(-3);
  m.SetMusicGain(7);
  EXPECT_EQ(m.effectsGain(), 0.0f);
  EXPECT_EQ(m.musicGain(), 1.0f);
}

}  // namespace
}  // namespace hx
