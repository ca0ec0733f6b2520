// Audio: the sound output of a windowed run. It opens one stereo output device, makes the
// sound effects (SoundSynth.h) at the device's rate, and plays them through a mixer of
// sixteen voices (Mixer.h) in the device's callback, with the music loop (MusicSynth.h)
// playing underneath (made on a thread of its own at start, so it joins a moment later).
// The app creates it only when there is a window; a headless run has none and never
// touches the platform's audio. Opening a device can take a tenth of a second (a machine
// without a sound card tries every driver), so a window opens it after its first frame is on
// screen. A browser page has one thread and hears nothing before the first touch: there the
// device opens at that touch and the sounds are made a piece a frame after it
// (SoundMaking::PerFrame), a play of an effect not made yet making it first.
//
// Play is static and safe to call from anywhere on the game thread: with no Audio, or an
// Audio whose device did not open, it does nothing. Game code names sounds by SoundId and
// never sees the platform layer.
//
// It is a System so that it lives with the engine's other services, across scene reloads,
// and can be found with Engine::GetSystem<Audio>().
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/SoundId.h"
#include "engine/core/System.h"

namespace hx {

class Engine;

// How the effects and the music are made once the device is open.
enum class SoundMaking {
  Threads,   // beside the first frames, on threads of their own
  PerFrame,  // the device opened at the second frame, then one effect or one piece of music a frame
};

// When the output device opens. Plays before it are not heard (nothing plays in a first
// frame; a page hears nothing before a touch anyway).
enum class AudioOpening {
  AtOnce,       // in the constructor
  SecondFrame,  // at the end of the second frame, once the first is on screen
  OnRequest,    // at the first Open() (a page's first touch, key or click)
};

class Audio : public System {
 public:
#ifdef __EMSCRIPTEN__
  static constexpr SoundMaking kDefaultMaking = SoundMaking::PerFrame;
#else
  static constexpr SoundMaking kDefaultMaking = SoundMaking::Threads;
#endif
  // Joins `engine`'s systems and opens the default output device when `opening` says. A
  // device that cannot be opened is logged once and the Audio stays silent.
  explicit Audio(Engine& engine, SoundMaking making = kDefaultMaking, AudioOpening opening = AudioOpening::AtOnce);
  ~Audio() override;
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // The Audio in charge (the latest one created), or nullptr.
  static Audio* Get() { return current_; }

  // Plays `id` at `volume` (0 to 1) and `pitch` (1: as made; 2: an octave up, and twice as
  // short), varied a little per play for the sounds that call for it. Nothing without a
  // device.
  static void Play(SoundId id, float volume = 1.0f, float pitch = 1.0f);

  // Opens the device now unless an earlier call (or the opening chosen) already tried.
  void Open();
  bool deviceOpen() const;
  int sampleRate() const;  // of the device; 0 without one

  void SetMasterVolume(float volume);  // 0 to 1
  float masterVolume() const;
  void SetMuted(bool muted);
  bool muted() const;
  // The effects' and the music's own gains, 0 to 1, under the master volume: the game's
  // mute switches and its duck while a popup is open set them.
  void SetEffectsGain(float gain);
  float effectsGain() const;
  void SetMusicGain(float gain);
  float musicGain() const;

  // Making per frame: the effects made so far, and whether the music is playing yet.
  int soundsMade() const;
  bool musicMade() const;
  void OnLateFrame(float dt) override;

  // Plays handed to the device so far, per sound: what the game asked to hear.
  uint32_t playCount(SoundId id) const;
  // Plays lost to a full queue or a long wait, plus voices cut short to make room.
  uint32_t droppedCount() const;

 private:
  struct Impl;
  static inline Audio* current_ = nullptr;
  Audio* previous_ = nullptr;
  Engine& engine_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace hx
