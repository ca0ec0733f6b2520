// The music loop, note by note: every distinct note is rendered once over its own ring (a
// few time constants) and added into the loop wherever it plays, the index wrapped round
// the end.
#include "engine/audio/MusicSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

#include "engine/audio/SynthParts.h"

namespace hx {

using namespace synth;

namespace {

constexpr double kBpm = 112;
constexpr double kEighth = 30.0 / kBpm;  // seconds
constexpr int kBars = 8;
constexpr double kPeak = 0.32;  // under the effects, which peak at 0.3 to 0.6

double Hz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Samples are kept as float, as they are played: the loop and its notes are some seconds of
// audio at the output rate each, and doubles would double the memory they take at start-up.
struct Loop {
  std::vector<float> s;
  int rate;
  // Notes repeat (the same bass note every other bar, the same clap every beat): each sound
  // is worked out once, by its key, and copied in wherever it plays.
  std::map<int, std::vector<float>> made;

  // Adds the sound `key` (made by `voice(dt)` over `length` seconds the first time) from
  // `start` seconds on, wrapped round the end.
  template <class F>
  void Add(int key, double start, double length, F voice) {
    auto it = made.find(key);
    if (it == made.end()) {
      std::vector<float> clip(Frames(length, rate));
      for (size_t i = 0; i < clip.size(); ++i) clip[i] = static_cast<float>(voice(static_cast<double>(i) / rate));
      it = made.emplace(key, std::move(clip)).first;
    }
    const size_t n = s.size();
    size_t at = static_cast<size_t>(std::lround(start * rate)) % n;
    for (float v : it->second) {
      s[at] += v;
      if (++at == n) at = 0;
    }
  }
};

// Keys of the sounds: a kind and, for notes, the note and its length.
enum Kind { kBass, kChord, kKick, kClap, kHat, kTuneNote };
int Key(Kind kind, int midi = 0, int eighths = 0) { return (kind * 128 + midi) * 16 + eighths; }

// A decaying sine worked out by turning a phasor a fixed step each sample (one complex
// multiply instead of a sine and an exponential): the notes of the loop are long, and this
// keeps making the whole loop to a few milliseconds at start-up.
class Damped {
 public:
  Damped(double hz, double tau, int rate) {
    const double decay = std::exp(-1.0 / (tau * rate)), w = 2 * kPi * hz / rate;
    stepRe_ = decay * std::cos(w);
    stepIm_ = decay * std::sin(w);
  }
  double Next() {
    const double v = im_;
    const double re = re_ * stepRe_ - im_ * stepIm_;
    im_ = re_ * stepIm_ + im_ * stepRe_;
    re_ = re;
    return v;
  }

 private:
  double re_ = 1, im_ = 0, stepRe_ = 1, stepIm_ = 0;
};

// Plucked string-ish tone: a few harmonics that die away faster the higher they are.
auto Pluck(double hz, double tau, double gain, int rate) {
  return [p1 = Damped(hz, tau, rate), p2 = Damped(2 * hz, tau * 0.5, rate), p3 = Damped(3 * hz, tau * 0.3, rate), gain](
             double dt) mutable { return gain * Rise(dt, 0.004) * (p1.Next() + 0.45 * p2.Next() + 0.2 * p3.Next()); };
}

// A round bell for the tune: the fundamental with a soft octave and a faint twelfth.
auto Bell(double hz, double tau, double gain, int rate) {
  return
      [p1 = Damped(hz, tau, rate), p2 = Damped(2 * hz, tau * 0.4, rate), p3 = Damped(3 * hz, tau * 0.25, rate),
       gain](double dt) mutable { return gain * Rise(dt, 0.006) * (p1.Next() + 0.25 * p2.Next() + 0.08 * p3.Next()); };
}

struct Note {
  int bar, eighth, midi, eighths;
};

// The tune: call and answer over the eight bars, ending on G to lead back into C.
constexpr std::array<Note, 36> kTune{{
    {0, 0, 76, 2}, {0, 2, 79, 2}, {0, 4, 81, 1}, {0, 5, 79, 1}, {0, 6, 76, 2}, {1, 0, 72, 2},
    {1, 2, 76, 2}, {1, 4, 74, 4}, {2, 0, 72, 2}, {2, 2, 74, 1}, {2, 3, 76, 1}, {2, 4, 81, 2},
    {2, 6, 79, 2}, {3, 0, 74, 2}, {3, 2, 79, 2}, {3, 4, 71, 2}, {3, 6, 74, 2}, {4, 0, 76, 2},
    {4, 2, 79, 2}, {4, 4, 84, 2}, {4, 6, 81, 2}, {5, 0, 79, 2}, {5, 2, 76, 2}, {5, 4, 81, 1},
    {5, 5, 79, 1}, {5, 6, 76, 2}, {6, 0, 72, 2}, {6, 2, 69, 2}, {6, 4, 72, 2}, {6, 6, 74, 2},
    {7, 0, 74, 2}, {7, 2, 76, 1}, {7, 3, 74, 1}, {7, 4, 71, 2}, {7, 6, 67, 1}, {7, 7, 71, 1},
}};

// C, A minor, F, G, twice: the chord tones and the bass root of each bar.
constexpr std::array<std::array<int, 3>, 4> kChords{{{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}};
constexpr std::array<int, 4> kRoots{48, 45, 41, 43};

}  // namespace

double MusicLoopSeconds() { return kBars * 8 * kEighth; }

struct MusicMaker::State {
  int rate;
  Loop loop;
  Noise noise{0x6d75736bu};
  explicit State(int r) : rate(r), loop{std::vector<float>(Frames(MusicLoopSeconds(), r), 0.0f), r, {}} {}

  void Bar(int bar) {
    const double t0 = bar * 8 * kEighth;
    const auto& chord = kChords[static_cast<size_t>(bar % 4)];
    const int root = kRoots[static_cast<size_t>(bar % 4)];
    // Bass: root, its octave, root, fifth: a walking bounce.
    const std::array<std::pair<int, int>, 4> bass{{{0, root}, {3, root + 12}, {4, root}, {6, root + 7}}};
    for (const auto& [eighth, midi] : bass) {
      const double hz = Hz(midi);
      loop.Add(Key(kBass, midi), t0 + eighth * kEighth, 0.8, Pluck(hz, 0.2, 0.5, rate));
    }
    // Off-beat chord plucks, the "and" of every beat.
    for (int eighth = 1; eighth < 8; eighth += 2)
      for (int midi : chord) {
        const double hz = Hz(midi);
        loop.Add(Key(kChord, midi), t0 + eighth * kEighth, 0.45, Pluck(hz, 0.08, 0.14, rate));
      }
    // Kick on one and three: a sine falling from 150 to 55 Hz.
    for (int eighth : {0, 4})
      loop.Add(Key(kKick), t0 + eighth * kEighth, 0.35, [](double dt) {
        const double phase = 2 * kPi * (55 * dt + 95 * 0.035 * (1 - std::exp(-dt / 0.035)));
        return 0.55 * Rise(dt, 0.002) * std::exp(-dt / 0.09) * std::sin(phase);
      });
    // Claps on two and four, hats on every off-beat: filtered noise.
    for (int eighth : {2, 6}) {
      Svf band;
      loop.Add(Key(kClap), t0 + eighth * kEighth, 0.25, [&](double dt) {
        return 0.22 * Rise(dt, 0.001) * std::exp(-dt / 0.05) * band.Step(noise.Next(), 1800, 1.2, rate).band;
      });
    }
    for (int eighth = 1; eighth < 8; eighth += 2) {
      Svf high;
      loop.Add(Key(kHat), t0 + eighth * kEighth, 0.12,
               [&](double dt) { return 0.07 * std::exp(-dt / 0.018) * high.Step(noise.Next(), 7500, 0.8, rate).high; });
    }
  }

  void Tune() {
    // The bars' sounds are never played again (the tune's keys are of another kind): the
    // few megabytes they hold go before the tune's notes are made.
    std::map<int, std::vector<float>>().swap(loop.made);
    // A note is kept only until its last place in the tune.
    std::map<int, size_t> last;
    for (size_t i = 0; i < kTune.size(); ++i) last[Key(kTuneNote, kTune[i].midi, kTune[i].eighths)] = i;
    for (size_t i = 0; i < kTune.size(); ++i) {
      const Note& n = kTune[i];
      const double hz = Hz(n.midi);
      const double start = (n.bar * 8 + n.eighth) * kEighth;
      const double tau = 0.1 + 0.06 * n.eighths;
      const int key = Key(kTuneNote, n.midi, n.eighths);
      loop.Add(key, start, tau * 4.5, Bell(hz, tau, 0.32, rate));
      if (last[key] == i) loop.made.erase(key);
    }
  }

  void Level() {
    loop.made.clear();
    float top = 0;
    for (float v : loop.s) top = std::max(top, std::abs(v));
    const float scale = top > 0 ? static_cast<float>(kPeak) / top : 0.0f;
    for (float& v : loop.s) v *= scale;
  }
};

MusicMaker::MusicMaker(int sampleRate)
    : state_(std::make_unique<State>(sampleRate < 8000 ? 8000 : (sampleRate > 192000 ? 192000 : sampleRate))) {}

MusicMaker::~MusicMaker() = default;

bool MusicMaker::done() const { return step_ > kBars + 1; }

bool MusicMaker::Step() {
  if (done()) return true;
  if (step_ < kBars) state_->Bar(step_);
  else if (step_ == kBars) state_->Tune();
  else state_->Level();
  ++step_;
  return done();
}

std::vector<float> MusicMaker::Take() { return done() ? std::exchange(state_->loop.s, {}) : std::vector<float>(); }

std::vector<float> SynthesizeMusic(int sampleRate) {
  MusicMaker maker(sampleRate);
  while (!maker.Step()) {
  }
  return maker.Take();
}

}  // namespace hx
