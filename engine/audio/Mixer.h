// Mixer: the voices of the audio output. The game thread queues plays; the audio thread
// (SDL's callback, or the page's audio callback in a browser) renders. The two meet only in
// a fixed single-producer, single-consumer ring of play commands and a few atomics, so the
// audio thread never waits for a lock and nothing allocates once clips are set.
//
// Each voice reads a mono clip at its own pitch (linear interpolation) and volume. Beside
// the voices runs one music loop, which plays round and round from set-up on. Effects and
// music each have a gain of their own (moved smoothly like the master, so a mute switch or
// a duck under a popup never clicks); the mix goes to both channels, through the master volume (moved smoothly, so mute
// and volume changes never click) and a peak limiter that holds the output under a ceiling however many voices pile up.
// When all voices are busy the oldest gives way.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace hx {

class Mixer {
 public:
  static constexpr int kVoices = 16;
  static constexpr int kMaxClips = 16;
  static constexpr uint32_t kQueueSize = 64;
  // The output never goes beyond this, whatever is mixed.
  static constexpr float kCeiling = 0.9f;
  // A play that waited longer than this for the audio thread (a browser page whose audio
  // has not started yet, a stalled device) is dropped rather than played late.
  static constexpr uint32_t kMaxWaitMs = 250;

  explicit Mixer(int sampleRate);
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  int sampleRate() const { return sampleRate_; }

  // Set-up, before a play of the clip is queued: the audio thread reads a clip without a
  // lock, and only for the plays queued.
  void SetClip(int clip, std::vector<float> samples);
  // The music loop, also before rendering starts; an empty one plays nothing. It is held at
  // 16 bits (scaled to its peak), not as the floats it is made in.
  void SetMusic(std::vector<float> loop);
  // The music loop from another thread while rendering runs (it takes long to make: the
  // first frame need not wait for it): it plays from its start once handed over. Only
  // while no music was set or handed over yet.
  void PublishMusic(std::vector<float> loop);
  uint32_t MusicFrames() const {
    return musicReady_.load(std::memory_order_acquire) ? static_cast<uint32_t>(music_.size()) : 0;
  }
  uint32_t ClipFrames(int clip) const;

  // Game thread. Queues a play of `clip`: volume in [0, 1], pitch in [0.25, 4] (each clamped),
  // stamped with the caller's clock in milliseconds. False when nothing will play: an
  // unknown or empty clip, a volume that is not above 0, or a full queue (counted).
  bool Queue(int clip, float volume, float pitch, uint32_t nowMs);
  void SetMasterVolume(float volume);  // clamped to [0, 1]
  float masterVolume() const { return master_.load(std::memory_order_relaxed); }
  // Muted voices go on playing unheard, so unmuting never replays what was missed.
  void SetMuted(bool muted) { muted_.store(muted, std::memory_order_relaxed); }
  bool muted() const { return muted_.load(std::memory_order_relaxed); }
  // Game thread: the gains of the effects and of the music, each in [0, 1] (clamped). They
  // multiply the master volume; 0 silences that part, which goes on playing unheard.
  void SetEffectsGain(float gain);
  void SetMusicGain(float gain);
  float effectsGain() const { return effectsTarget_.load(std::memory_order_relaxed); }
  float musicGain() const { return musicTarget_.load(std::memory_order_relaxed); }
  // Audio thread figure: where the loop is, in frames.
  uint32_t musicPosition() const { return musicAt_.load(std::memory_order_relaxed); }

  // Audio thread: `frames` frames of interleaved stereo into `out`, with the same clock.
  void Render(float* out, int frames, uint32_t nowMs);

  // Figures, readable from either thread.
  int activeVoices() const { return active_.load(std::memory_order_relaxed); }
  uint32_t queueFull() const { return queueFull_.load(std::memory_order_relaxed); }
  uint32_t stale() const { return stale_.load(std::memory_order_relaxed); }
  uint32_t stolen() const { return stolen_.load(std::memory_order_relaxed); }

 private:
  struct Command {
    uint8_t clip;
    float volume;
    float pitch;
    uint32_t stampMs;
  };
  struct Voice {
    const float* data = nullptr;  // null: free
    uint32_t frames = 0;
    double position = 0;  // in clip frames
    double step = 1;
    float volume = 0;
    uint32_t serial = 0;  // start order: the smallest is the oldest
  };
  static constexpr int kChunk = 256;  // frames mixed at a time in the mono scratch buffer

  void TakeCommands(uint32_t nowMs);
  void Start(const Command& c);
  void MixVoice(Voice& v, float* mono, int frames);

  const int sampleRate_;
  const float masterCoeff_;   // per-sample smoothing of the master gain (about 10 ms)
  const float releaseCoeff_;  // per-sample recovery of the limiter (about 80 ms)
  std::array<std::vector<float>, kMaxClips> clips_;

  std::array<Command, kQueueSize> queue_{};
  std::atomic<uint32_t> head_{0};  // next command the audio thread takes
  std::atomic<uint32_t> tail_{0};  // next free slot the game thread fills
  std::atomic<float> master_{1};
  std::atomic<bool> muted_{false};
  std::atomic<float> effectsTarget_{1};
  std::atomic<float> musicTarget_{1};
  // Takes the loop in: 16 bits a sample against its own peak (half the memory of floats,
  // seconds of audio; 96 dB under the peak is far below what a loop under the effects shows).
  void HoldMusic(std::vector<float> loop);
  std::vector<int16_t> music_;
  float musicScale_ = 0;                 // a held sample times this is the loop's value
  std::atomic<bool> musicReady_{false};  // music_ is complete; the audio thread may read it

  // Audio thread only.
  std::array<Voice, kVoices> voices_{};
  std::array<float, kChunk> scratch_{};
  uint32_t serial_ = 0;
  float gain_ = 1;                           // the master gain as heard, moving toward its target
  float limiter_ = 1;                        // the limiter's gain
  float effectsHeard_ = 1, musicHeard_ = 1;  // the two gains as heard, moving to their targets
  uint32_t musicFrame_ = 0;
  std::array<float, kChunk> musicScratch_{};
  std::atomic<uint32_t> musicAt_{0};

  std::atomic<int> active_{0};
  std::atomic<uint32_t> queueFull_{0};
  std::atomic<uint32_t> stale_{0};
  std::atomic<uint32_t> stolen_{0};
};

}  // namespace hx
