// The synthesised sound effects, measured as a listener would judge them: each lasts about
// as long as it should, is audible but stays well under full scale, sits on zero (no DC),
// starts and ends at silence without a click, has no edge steeper than a soft tone's (a
// square wave or a discontinuity has steps of twice its peak), and plays its notes at the
// intended pitch whatever the device rate. Every sound is also written as a WAV file under
// /tmp/hexpress-audio for a listen or a `sox FILE -n stat`.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/SoundSynth.h"
#include "tests/engine/audio/WavFile.h"

namespace hx::test {
namespace {

struct Shape {
  SoundId id;
  double minSeconds, maxSeconds;
  double maxOnsetSeconds;  // until the sound first reaches a quarter of its peak
};

// A whoosh swells on purpose; everything else speaks at once.
const Shape kShapes[] = {
    {SoundId::Pop, 0.1, 0.25, 0.01}, {SoundId::Ding, 0.5, 1.0, 0.01},    {SoundId::Coin, 0.15, 0.4, 0.01},
    {SoundId::Gem, 0.4, 1.0, 0.01},  {SoundId::Whoosh, 0.25, 0.6, 0.15}, {SoundId::Click, 0.02, 0.08, 0.005},
};

struct Stats {
  double seconds = 0, peak = 0, mean = 0, rms = 0, onset = 0, steepest = 0, lastFiveMs = 0;
};

Stats Measure(const std::vector<float>& s, int rate) {
  Stats m;
  m.seconds = static_cast<double>(s.size()) / rate;
  double sum = 0, squares = 0;
  for (float v : s) {
    m.peak = std::max(m.peak, double(std::abs(v)));
    sum += v;
    squares += double(v) * v;
  }
  m.mean = sum / double(s.size());
  m.rms = std::sqrt(squares / double(s.size()));
  for (size_t i = 0; i < s.size(); ++i)
    if (std::abs(s[i]) >= 0.25 * m.peak) {
      m.onset = double(i) / rate;
      break;
    }
  for (size_t i = 1; i < s.size(); ++i) m.steepest = std::max(m.steepest, double(std::abs(s[i] - s[i - 1])));
  for (size_t i = s.size() - size_t(rate / 200); i < s.size(); ++i)
    m.lastFiveMs = std::max(m.lastFiveMs, double(std::abs(s[i])));
  return m;
}

// Pitch over [t0, t1) from zero crossings: good for a signal one sine dominates.
double PitchBetween(const std::vector<float>& s, int rate, double t0, double t1) {
  const auto a = size_t(t0 * rate), b = size_t(t1 * rate);
  int crossings = 0;
  for (size_t i = a + 1; i < b; ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
  return crossings / (2.0 * (t1 - t0));
}

class EverySound : public ::testing::TestWithParam<int> {};

TEST_P(EverySound, HasASoftQuietShapeAtTheDeviceRate) {
  const int rate = GetParam();
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(SoundName(shape.id));
    const std::vector<float> s = SynthesizeSound(shape.id, rate);
    ASSERT_GT(s.size(), size_t(rate / 100));
    const Stats m = Measure(s, rate);
    EXPECT_GE(m.seconds, shape.minSeconds);
    EXPECT_LE(m.seconds, shape.maxSeconds);
    EXPECT_LT(m.peak, 0.9) << "headroom for overlapping sounds";
    EXPECT_GT(m.peak, 0.2) << "audible";
    EXPECT_GT(m.rms, 0.03) << "not a lone spike in silence";
    EXPECT_LT(std::abs(m.mean), 1e-3) << "DC offset";
    EXPECT_LE(m.onset, shape.maxOnsetSeconds) << "attack";
    EXPECT_EQ(s.front(), 0.0f) << "starts from silence";
    EXPECT_EQ(s.back(), 0.0f) << "ends in silence";
    EXPECT_LT(m.lastFiveMs, 0.01) << "released smoothly, not cut off";
    // A 4 kHz sine at the peak steps by 0.52 of it per sample at 48 kHz: nothing harsher.
    EXPECT_LT(m.steepest / m.peak, 0.6 * 48000.0 / rate) << "hard edges (square wave, discontinuity)";
  }
}

INSTANTIATE_TEST_SUITE_P(Rates, EverySound, ::testing::Values(44100, 48000));

TEST(Sounds, SameAtEveryRateInLengthAndLoudness) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(SoundName(shape.id));
    const Stats at48 = Measure(SynthesizeSound(shape.id, 48000), 48000);
    for (int rate : {22050, 44100, 96000}) {
      const Stats m = Measure(SynthesizeSound(shape.id, rate), rate);
      EXPECT_NEAR(m.seconds, at48.seconds, 1.0 / rate) << rate;
      EXPECT_NEAR(m.rms, at48.rms, 0.1 * at48.rms) << rate;  // noise differs sample by sample
    }
  }
}

TEST(Sounds, TheNotesAreThoseOfTheRecipeAtEveryRate) {
  struct Case {
    SoundId id;
    double t0, t1, hz;  // a window where one note dominates
  };
  const Case cases[] = {
      {SoundId::Ding, 0.01, 0.11, 987.77},  // B5 ...
      {SoundId::Ding, 0.2, 0.5, 1318.51},   // ... answered by E6
      {SoundId::Coin, 0.005, 0.06, 987.77}, {SoundId::Coin, 0.09, 0.2, 1318.51}, {SoundId::Click, 0.0, 0.02, 1500},
  };
  for (int rate : {44100, 48000}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(SoundName(c.id)) + " at " + std::to_string(rate));
      EXPECT_NEAR(PitchBetween(SynthesizeSound(c.id, rate), rate, c.t0, c.t1), c.hz, 0.04 * c.hz);
    }
  }
  // The pop glides upward.
  const std::vector<float> pop = SynthesizeSound(SoundId::Pop, 48000);
  EXPECT_GT(PitchBetween(pop, 48000, 0.06, 0.12), 1.4 * PitchBetween(pop, 48000, 0.0, 0.02));
}

TEST(Sounds, AreRepeatableAndEachItsOwn) {
  std::set<std::vector<float>> distinct;
  for (const Shape& shape : kShapes) {
    const std::vector<float> s = SynthesizeSound(shape.id, 48000);
    EXPECT_EQ(s, SynthesizeSound(shape.id, 48000)) << SoundName(shape.id);
    distinct.insert(s);
  }
  EXPECT_EQ(distinct.size(), std::size(kShapes));
}

TEST(Sounds, RenderToWavFilesThatReadBackTheSame) {
  const std::filesystem::path dir = "/tmp/hexpress-audio";
  std::filesystem::create_directories(dir);
  for (const Shape& shape : kShapes) {
    const std::string path = (dir / (std::string(SoundName(shape.id)) + ".wav")).string();
    SCOPED_TRACE(path);
    const std::vector<float> s = SynthesizeSound(shape.id, 48000);
    ASSERT_TRUE(WriteWav(path, s, 48000));
    const WavData w = ReadWav(path);
    ASSERT_TRUE(w.ok);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.sampleRate, 48000);
    EXPECT_EQ(w.samples, s);
  }
}

TEST(PitchVariation, WandersWithinEachSoundsSpread) {
  struct Case {
    SoundId id;
    float spread;
  };
  const Case cases[] = {{SoundId::Coin, 0.03f}, {SoundId::Pop, 0.04f}, {SoundId::Ding, 0}, {SoundId::Click, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(SoundName(c.id));
    EXPECT_FLOAT_EQ(PitchSpread(c.id), c.spread);
    uint32_t state = 12345;
    float lo = 10, hi = 0;
    for (int i = 0; i < 400; ++i) {
      const float p = VariedPitch(c.id, 1.5f, state);
      lo = std::min(lo, p);
      hi = std::max(hi, p);
    }
    EXPECT_GE(lo, 1.5f * (1 - c.spread) - 1e-5f);
    EXPECT_LE(hi, 1.5f * (1 + c.spread) + 1e-5f);
    // Over many plays both ends of the spread are heard (a stuck generator would not).
    EXPECT_NEAR(lo, 1.5f * (1 - c.spread), 1.5f * c.spread * 0.2f + 1e-6f);
    EXPECT_NEAR(hi, 1.5f * (1 + c.spread), 1.5f * c.spread * 0.2f + 1e-6f);
  }
}

}  // namespace
}  // namespace hx::test
