// Mixer: the command ring, the voices and the output stage.
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace hx {

namespace {

// Share of the remaining distance a smoothed value covers per sample, so that after `seconds`
// about 63% of a step is done. At 0.01 s and 48000 Hz it is 1 - exp(-1/480), about 0.0021.
float Coefficient(double seconds, int rate) { return static_cast<float>(1.0 - std::exp(-1.0 / (seconds * rate))); }

}  // namespace

// The coefficients divide by sampleRate_, not the parameter, so a rate of 0 or less uses the
// fallback; this relies on sampleRate_ being declared before them.
Mixer::Mixer(int sampleRate)
    : sampleRate_(sampleRate > 0 ? sampleRate : 48000),
      masterCoeff_(Coefficient(0.01, sampleRate_)),
      releaseCoeff_(Coefficient(0.08, sampleRate_)) {}

void Mixer::SetClip(int clip, std::vector<float> samples) {
  if (clip < 0 || clip >= kMaxClips) return;
  // Voices keep a raw pointer into this storage, so a clip must not be replaced while a voice may
  // still be reading it.
  clips_[static_cast<size_t>(clip)] = std::move(samples);
}

// The first pass finds the peak, the second scales it to 32767. With a peak of 0.5, a sample of
// 0.25 is held as 16384, and musicScale_ brings it back to about 0.25. Non-finite samples count as
// silence, and an all-silent loop avoids the division by zero.
void Mixer::HoldMusic(std::vector<float> loop) {
  float peak = 0;
  for (float v : loop)
    if (std::isfinite(v)) peak = std::max(peak, std::abs(v));
  const float toHeld = peak > 0 ? 32767.0f / peak : 0.0f;
  music_.resize(loop.size());
  for (size_t i = 0; i < loop.size(); ++i)
    music_[i] = std::isfinite(loop[i]) ? static_cast<int16_t>(std::lround(loop[i] * toHeld)) : int16_t(0);
  musicScale_ = peak / 32767.0f;
  musicFrame_ = 0;
}

void Mixer::SetMusic(std::vector<float> loop) {
  HoldMusic(std::move(loop));
  musicReady_.store(true, std::memory_order_release);
}

// The audio thread leaves music_ and musicFrame_ alone until the flag says they are done.
void Mixer::PublishMusic(std::vector<float> loop) {
  // Once the flag is set the audio thread may be reading music_, so a later loop is dropped.
  if (musicReady_.load(std::memory_order_acquire)) return;
  HoldMusic(std::move(loop));
  musicReady_.store(true, std::memory_order_release);
}

void Mixer::SetEffectsGain(float gain) {
  effectsTarget_.store(std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 1.0f, std::memory_order_relaxed);
}

void Mixer::SetMusicGain(float gain) {
  musicTarget_.store(std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 1.0f, std::memory_order_relaxed);
}

uint32_t Mixer::ClipFrames(int clip) const {
  if (clip < 0 || clip >= kMaxClips) return 0;
  return static_cast<uint32_t>(clips_[static_cast<size_t>(clip)].size());
}

bool Mixer::Queue(int clip, float volume, float pitch, uint32_t nowMs) {
  // Written as a negation so that a NaN volume is refused too.
  if (ClipFrames(clip) == 0 || !(volume > 0)) return false;
  if (!std::isfinite(pitch)) pitch = 1;
  const uint32_t tail = tail_.load(std::memory_order_relaxed);
  const uint32_t head = head_.load(std::memory_order_acquire);
  // Both counters run freely and wrap; only their difference matters. With tail 70 and head 6, 64
  // commands wait and the ring is full.
  if (tail - head >= kQueueSize) {
    queueFull_.fetch_add(1, std::memory_order_relaxed);
    return false;
  }
  queue_[tail % kQueueSize] =
      Command{static_cast<uint8_t>(clip), std::min(volume, 1.0f), std::clamp(pitch, 0.25f, 4.0f), nowMs};
  // Stored after the command is written: the release makes the slot's contents visible to the
  // audio thread along with the new tail.
  tail_.store(tail + 1, std::memory_order_release);
  return true;
}

void Mixer::SetMasterVolume(float volume) {
  master_.store(std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f, std::memory_order_relaxed);
}

void Mixer::TakeCommands(uint32_t nowMs) {
  uint32_t head = head_.load(std::memory_order_relaxed);
  const uint32_t tail = tail_.load(std::memory_order_acquire);
  for (; head != tail; ++head) {
    const Command& c = queue_[head % kQueueSize];
    // Unsigned difference: right across the clock's wrap.
    if (nowMs - c.stampMs > kMaxWaitMs) stale_.fetch_add(1, std::memory_order_relaxed);
    else Start(c);
  }
  // Slots are handed back only after their commands were read, so Queue cannot overwrite one still
  // in use.
  head_.store(head, std::memory_order_release);
}

void Mixer::Start(const Command& c) {
  Voice* slot = nullptr;
  for (Voice& v : voices_)
    if (!v.data) {
      slot = &v;
      break;
    }
  if (!slot) {
    slot = &*std::min_element(voices_.begin(), voices_.end(),
                              [](const Voice& a, const Voice& b) { return a.serial < b.serial; });
    stolen_.fetch_add(1, std::memory_order_relaxed);
  }
  const std::vector<float>& clip = clips_[c.clip];
  *slot = Voice{clip.data(), static_cast<uint32_t>(clip.size()), 0, c.pitch, c.volume, ++serial_};
}

// Adds to `mono` rather than overwriting it, so voices sum. Position 2.5 gives the midpoint of
// samples 2 and 3; a step of 1.5 then moves it to 4.0.
void Mixer::MixVoice(Voice& v, float* mono, int frames) {
  const double end = v.frames;
  for (int i = 0; i < frames; ++i) {
    if (v.position >= end) {
      v.data = nullptr;
      return;
    }
    const auto at = static_cast<uint32_t>(v.position);
    const float frac = static_cast<float>(v.position - at);
    const float a = v.data[at];
    const float b = at + 1 < v.frames ? v.data[at + 1] : 0.0f;  // the clip ends in silence
    mono[i] += v.volume * (a + (b - a) * frac);
    v.position += v.step;
  }
  // Frees a voice that ended exactly with the chunk, so it is neither counted as active nor holds
  // a slot.
  if (v.position >= end) v.data = nullptr;
}

void Mixer::Render(float* out, int frames, uint32_t nowMs) {
  TakeCommands(nowMs);
  const float target = muted() ? 0.0f : masterVolume();
  const float effectsTarget = effectsGain(), musicTarget = musicGain();
  // One step of a smoothed gain toward its target, without an endless crawl through denormals.
  auto follow = [this](float& heard, float to) {
    heard += (to - heard) * masterCoeff_;
    if (std::abs(to - heard) < 1e-6f) heard = to;
  };
  // Read once per call: a loop published midway starts with the next call, and filling and mixing
  // the music scratch agree on whether there is one.
  const auto musicFrames = MusicFrames();
  while (frames > 0) {
    const int n = std::min(frames, kChunk);
    std::fill_n(scratch_.begin(), n, 0.0f);
    for (Voice& v : voices_)
      if (v.data) MixVoice(v, scratch_.data(), n);
    if (musicFrames > 0) {
      for (int i = 0; i < n; ++i) {
        musicScratch_[static_cast<size_t>(i)] = static_cast<float>(music_[musicFrame_]) * musicScale_;
        if (++musicFrame_ >= musicFrames) musicFrame_ = 0;  // the loop's end meets its start
      }
    }
    for (int i = 0; i < n; ++i) {
      follow(gain_, target);
      follow(effectsHeard_, effectsTarget);
      follow(musicHeard_, musicTarget);
      const float m = musicFrames > 0 ? musicScratch_[static_cast<size_t>(i)] * musicHeard_ : 0.0f;
      const float x = (scratch_[static_cast<size_t>(i)] * effectsHeard_ + m) * gain_;
      const float level = std::abs(x);
      // Instant attack keeps every sample under the ceiling; the gain then recovers slowly,
      // so a pile-up is turned down rather than clipped.
      if (level * limiter_ > kCeiling) limiter_ = kCeiling / level;
      // A level of 1.8 sets the limiter to 0.5 and gives 0.9; the clamp catches rounding just past
      // the ceiling.
      const float y = std::clamp(x * limiter_, -kCeiling, kCeiling);
      limiter_ += (1.0f - limiter_) * releaseCoeff_;
      out[2 * i] = y;
      out[2 * i + 1] = y;
    }
    out += 2 * n;
    frames -= n;
  }
  musicAt_.store(musicFrame_, std::memory_order_relaxed);
  int active = 0;
  for (const Voice& v : voices_) active += v.data ? 1 : 0;
  active_.store(active, std::memory_order_relaxed);
}

}  // namespace hx
