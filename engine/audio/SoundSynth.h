// The recipes of the sound effects: each one is worked out sample by sample from sine
// partials, filtered noise and smooth envelopes (fast attack, raised-cosine release), then
// freed of DC and brought to its own quiet peak, so the set sits well together on a phone
// speaker. Everything is deterministic: the same rate gives the same samples.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/SoundId.h"

namespace hx {

// Mono samples of `id` at `sampleRate` (8,000 to 192,000 Hz), in [-1, 1].
std::vector<float> SynthesizeSound(SoundId id, int sampleRate);

// How far the pitch of a sound wanders from play to play (0.05: up to 5 % either way), so a
// run of the same sound does not sound like a machine gun.
float PitchSpread(SoundId id);

// The pitch of one play: `pitch` moved within the sound's spread by a small generator whose
// state the caller keeps, so sound never draws from the game's shared random source (which
// would make a windowed run differ from a headless replay).
float VariedPitch(SoundId id, float pitch, uint32_t& state);

}  // namespace hx
