// The sound effects the engine makes for a casual game: each is synthesised at start-up, so
// no asset file is needed, and is played by this id (Audio::Play).
#pragma once

#include <cstdint>

namespace hx {

enum class SoundId : uint8_t {
  Pop,     // soft pop: something lands in the hands
  Ding,    // cheerful two-note ding: a job done
  Coin,    // bright short blip: a coin collected
  Gem,     // sparkly chime: a gem collected
  Whoosh,  // air swept aside: a throw
  Click,   // soft click: a button
};

inline constexpr int kSoundCount = 6;

// Lower-case name of a sound ("pop", "ding", ...), for logs and file names.
const char* SoundName(SoundId id);

}  // namespace hx
