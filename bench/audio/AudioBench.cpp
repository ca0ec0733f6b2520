// Audio cost: making every sound effect and the music loop at start-up, and the device
// callback's work with all sixteen voices busy and the music playing (each at its own pitch, new plays arriving as they
// end), measured as the share of real time a 512-frame callback takes. The callback must not touch the heap: the
// program fails if rendering allocates. The last line is the summary.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/MusicSynth.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/AllocCounter.h"

int main() {
  using Clock = std::chrono::steady_clock;
  constexpr int kRate = 48000, kBlock = 512, kBlocks = 20000;

  const auto s0 = Clock::now();
  hx::Mixer mixer(kRate);
  size_t frames = 0;
  for (int i = 0; i < hx::kSoundCount; ++i) {
    std::vector<float> clip = hx::SynthesizeSound(static_cast<hx::SoundId>(i), kRate);
    frames += clip.size();
    mixer.SetClip(i, std::move(clip));
  }
  const double synthMs = std::chrono::duration<double, std::milli>(Clock::now() - s0).count();
  const auto m0 = Clock::now();
  mixer.SetMusic(hx::SynthesizeMusic(kRate));
  const double musicMs = std::chrono::duration<double, std::milli>(Clock::now() - m0).count();

  std::vector<float> out(2 * kBlock);
  uint32_t state = 1;
  int next = 0;
  const uint64_t a0 = hx::AllocCounter::Count();
  const auto r0 = Clock::now();
  for (int b = 0; b < kBlocks; ++b) {
    // Keep every voice busy: top up whatever ended in the last block.
    for (int v = mixer.activeVoices(); v < hx::Mixer::kVoices; ++v) {
      const auto id = static_cast<hx::SoundId>(next++ % hx::kSoundCount);
      mixer.Queue(static_cast<int>(id), 0.7f, hx::VariedPitch(id, 1.0f + 0.1f * float(v % 3), state), 0);
    }
    mixer.Render(out.data(), kBlock, 0);
  }
  const double renderS = std::chrono::duration<double>(Clock::now() - r0).count();
  const uint64_t allocs = hx::AllocCounter::Count() - a0;

  const double usPerBlock = renderS * 1e6 / kBlocks;
  const double realTimeUs = 1e6 * kBlock / kRate;
  std::printf("synthesis: %d sounds, %.2f s of audio in %.2f ms\n", hx::kSoundCount, double(frames) / kRate, synthMs);
  std::printf("callback: %d voices, %.2f us per %d-frame block (%.3f %% of real time), %llu allocations\n",
              hx::Mixer::kVoices, usPerBlock, kBlock, 100.0 * usPerBlock / realTimeUs,
              static_cast<unsigned long long>(allocs));
  std::printf(
      "RESULT synth_ms=%.2f music_synth_ms=%.2f mix_us_per_block=%.2f mix_realtime_pct=%.3f render_allocs=%llu\n",
      synthMs, musicMs, usPerBlock, 100.0 * usPerBlock / realTimeUs, static_cast<unsigned long long>(allocs));
  return allocs == 0 ? 0 : 1;
}
