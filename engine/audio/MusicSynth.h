// The game's music: a short, cheerful loop made in code like the sound effects, so no audio
// file ships. Eight bars in C major at 112 beats a minute over C, A minor, F and G: a
// plucked bass, off-beat chord plucks, a bell melody on the pentatonic scale, a soft kick,
// claps and hats. Notes that ring past the end are wrapped to the start, so the loop has no
// seam; it sits well under the effects' level. Deterministic: the same rate gives the same
// samples.
#pragma once

#include <memory>
#include <vector>

namespace hx {

// Mono samples of the whole loop at `sampleRate` (8,000 to 192,000 Hz), in [-1, 1].
std::vector<float> SynthesizeMusic(int sampleRate);

// The same loop made a piece at a time (a bar, then the tune, then the level), for a page
// that has one thread and must not hold a frame back: the same samples as SynthesizeMusic.
class MusicMaker {
 public:
  explicit MusicMaker(int sampleRate);
  ~MusicMaker();
  MusicMaker(const MusicMaker&) = delete;
  MusicMaker& operator=(const MusicMaker&) = delete;

  // Makes the next piece; true once the loop is complete (and from then on).
  bool Step();
  bool done() const;
  // The finished loop, handed over once; empty before it is done.
  std::vector<float> Take();

 private:
  struct State;
  std::unique_ptr<State> state_;
  int step_ = 0;
};

// Seconds the loop lasts.
double MusicLoopSeconds();

}  // namespace hx
