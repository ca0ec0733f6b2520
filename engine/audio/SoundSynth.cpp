// The six recipes. Pitches sit in the 1-3 kHz band a phone speaker carries well; tones are
// sines with a few quiet partials (never square waves), noise is band-limited, and each
// sound is brought to its own peak well under full scale, so many can overlap.
#include "engine/audio/SoundSynth.h"

#include <array>
#include <cmath>

#include "engine/audio/SynthParts.h"

namespace hx {

using namespace synth;

namespace {

using Samples = std::vector<double>;

// Note frequencies used below.
constexpr double kB5 = 987.77, kE6 = 1318.51, kG6 = 1567.98, kC7 = 2093.00, kE7 = 2637.02, kG7 = 3135.96;

// A bubble letting go: a sine gliding up a little more than an octave while it fades.
Samples Pop(int rate) {
  Samples s(Frames(0.16, rate));
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double hz = 400 + 650 * (1 - std::exp(-t / 0.02));
    phase += 2 * kPi * hz / rate;
    const double env = Rise(t, 0.003) * std::exp(-t / 0.045);
    s[i] = env * (std::sin(phase) + 0.2 * env * std::sin(2 * phase));
  }
  Finish(s, rate, 0.04, 0.55);
  return s;
}

// A small bell: the fundamental with two quieter harmonics that die away sooner, which
// is what makes it sound struck rather than blown.
double Bell(double dt, double hz, double tau) {
  return Strike(dt, hz, 0.004, tau) + 0.28 * Strike(dt, 2 * hz, 0.004, tau * 0.45) +
         0.1 * Strike(dt, 3 * hz, 0.004, tau * 0.25);
}

// A rising fourth, B5 then E6: the second note answers the first.
Samples Ding(int rate) {
  Samples s(Frames(0.85, rate));
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    s[i] = 0.8 * Bell(t, kB5, 0.22) + Bell(t - 0.12, kE6, 0.3);
  }
  Finish(s, rate, 0.2, 0.6);
  return s;
}

// Soft-edged tone: sine plus a touch of second and third harmonic for brightness.
double Blip(double dt, double hz, double attack, double tau) {
  return Strike(dt, hz, attack, tau) + 0.12 * Strike(dt, 2 * hz, attack, tau) +
         0.05 * Strike(dt, 3 * hz, attack, tau * 0.5);
}

// Two quick steps up (B5, E6), the first cut short smoothly as the second begins.
Samples Coin(int rate) {
  Samples s(Frames(0.3, rate));
  constexpr double kStep = 0.065;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    s[i] = 0.7 * Blip(t, kB5, 0.0015, 0.08) * Fall(t, kStep + 0.01, 0.012) + Blip(t - kStep, kE6, 0.0015, 0.09);
  }
  Finish(s, rate, 0.06, 0.5);
  return s;
}

// A quick major arpeggio high up (G6 C7 E7 G7). Each note is a pair of sines a hair apart,
// which shimmer against each other, and carries a brief inharmonic glint (2.76 times the
// note, a struck bar's second mode) that fades within tens of milliseconds.
Samples Gem(int rate) {
  struct Note {
    double start, hz, gain, tau;
  };
  constexpr std::array<Note, 4> kNotes{
      {{0.0, kG6, 0.7, 0.16}, {0.045, kC7, 0.8, 0.18}, {0.09, kE7, 0.9, 0.2}, {0.135, kG7, 1.0, 0.3}}};
  Samples s(Frames(0.75, rate));
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    double v = 0;
    for (const Note& n : kNotes) {
      const double dt = t - n.start;
      v += n.gain * ((Strike(dt, n.hz, 0.004, n.tau) + 0.5 * Strike(dt, n.hz * 1.004, 0.004, n.tau)) / 1.5 +
                     0.12 * Strike(dt, n.hz * 2.76, 0.002, 0.035));
    }
    s[i] = v;
  }
  Finish(s, rate, 0.2, 0.45);
  return s;
}

// Noise through a band-pass whose centre sweeps up and back down as the sound swells and
// fades: air rushing past. A low-pass after it keeps the hiss off the top.
Samples Whoosh(int rate) {
  constexpr double kLength = 0.4, kPeakAt = 0.4;  // the swell peaks at 40 % of the length
  Samples s(Frames(kLength, rate));
  Noise noise(0x5eed1234u);
  Svf band, soften;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double u = t / kLength;
    const double w = u < kPeakAt ? 0.5 * u / kPeakAt : 0.5 + 0.5 * (u - kPeakAt) / (1 - kPeakAt);
    const double swell = std::sin(kPi * w);
    const double centre = 350 * std::pow(5.0, std::pow(swell, 1.5));
    const double x = band.Step(noise.Next(), centre, 0.9, rate).band;
    s[i] = swell * swell * soften.Step(x, 4000, 0.707, rate).low;
  }
  Finish(s, rate, 0.05, 0.4);
  return s;
}

// A tick: a damped 1.5 kHz sine with a two-millisecond breath of low-passed noise on top.
Samples Click(int rate) {
  Samples s(Frames(0.045, rate));
  Noise noise(0xc11c4u);
  Svf soften;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double breath = soften.Step(noise.Next(), 3000, 0.707, rate).low * std::exp(-t / 0.002);
    s[i] = Rise(t, 0.0008) * (0.8 * std::exp(-t / 0.006) * std::sin(2 * kPi * 1500 * t) + 0.4 * breath);
  }
  Finish(s, rate, 0.01, 0.3);
  return s;
}

}  // namespace

const char* SoundName(SoundId id) {
  switch (id) {
    case SoundId::Pop:
      return "pop";
    case SoundId::Ding:
      return "ding";
    case SoundId::Coin:
      return "coin";
    case SoundId::Gem:
      return "gem";
    case SoundId::Whoosh:
      return "whoosh";
    case SoundId::Click:
      return "click";
  }
  return "unknown";
}

std::vector<float> SynthesizeSound(SoundId id, int sampleRate) {
  const int rate = sampleRate < 8000 ? 8000 : (sampleRate > 192000 ? 192000 : sampleRate);
  Samples s;
  switch (id) {
    case SoundId::Pop:
      s = Pop(rate);
      break;
    case SoundId::Ding:
      s = Ding(rate);
      break;
    case SoundId::Coin:
      s = Coin(rate);
      break;
    case SoundId::Gem:
      s = Gem(rate);
      break;
    case SoundId::Whoosh:
      s = Whoosh(rate);
      break;
    case SoundId::Click:
      s = Click(rate);
      break;
  }
  return std::vector<float>(s.begin(), s.end());
}

float PitchSpread(SoundId id) {
  switch (id) {
    case SoundId::Coin:
      return 0.03f;  // a shower of coins should not ring as one note
    case SoundId::Pop:
      return 0.04f;
    case SoundId::Gem:
      return 0.02f;
    case SoundId::Whoosh:
      return 0.08f;
    case SoundId::Ding:
    case SoundId::Click:
      return 0;  // a melody and a control: always the same
  }
  return 0;
}

float VariedPitch(SoundId id, float pitch, uint32_t& state) {
  const float spread = PitchSpread(id);
  if (spread <= 0) return pitch;
  // A 32-bit LCG is plenty for wobbling a pitch; its top bits are the best ones.
  state = state * 1664525u + 1013904223u;
  const float u = static_cast<float>(state >> 8) / 8388607.5f - 1.0f;  // [-1, 1]
  return pitch * (1.0f + spread * u);
}

}  // namespace hx
