// Audio: the SDL side. The device is opened as float stereo; SDL converts should the
// hardware want something else, and may pick its own rate (a browser's audio context has
// one of its own), which the sounds are then made at. The callback is the only code on the
// audio thread: it renders the mixer and nothing else.
//
// In a browser opening the device creates the page's audio context; opened at the first
// touch it starts running at once, and a context the page suspends later is resumed by the
// page at the next touch. Plays made while suspended are dropped by age instead of bursting
// out together later.
#include "engine/audio/Audio.h"

#include <SDL.h>

#include <array>
#include <string>
#include <thread>

#include "engine/audio/Mixer.h"
#include "engine/audio/MusicSynth.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace hx {

namespace {

constexpr int kWantedRate = 48000;
#ifdef __EMSCRIPTEN__
// The page's audio runs on the main thread between frames: a buffer must outlast a slow frame.
constexpr Uint16 kBufferFrames = 2048;
#else
constexpr Uint16 kBufferFrames = 512;  // about 11 ms: a pop lands with the touch that caused it
#endif

}  // namespace

struct Audio::Impl {
  SDL_AudioDeviceID device = 0;
  bool subsystem = false;  // SDL's audio started by this Audio
  std::unique_ptr<Mixer> mixer;
  std::array<uint32_t, kSoundCount> plays{};
  uint32_t pitchState = 0x2545f491u;
  float master = 1;
  bool muted = false;
  float effects = 1, music = 1;
  std::thread musicMaker;  // makes the music loop at start (making on threads)
  std::thread soundMaker;  // makes the effects at start, joined before the first play
  AudioOpening opening = AudioOpening::AtOnce;
  bool openTried = false;
  int frames = 0;  // frames seen before a second-frame opening
  // Making per frame: the effects made, the music under way.
  bool perFrame = false;
  std::array<bool, kSoundCount> made{};
  int madeCount = 0;
  std::unique_ptr<MusicMaker> musicSteps;

  // The effects are complete from here on (making on threads).
  void AwaitSounds() {
    if (soundMaker.joinable()) soundMaker.join();
  }
  // Making per frame: effect `i`, unless it is made already.
  void MakeSound(size_t i) {
    if (made[i]) return;
    mixer->SetClip(static_cast<int>(i), SynthesizeSound(static_cast<SoundId>(i), mixer->sampleRate()));
    made[i] = true;
    ++madeCount;
  }

  static void SDLCALL Callback(void* user, Uint8* stream, int bytes) {
    auto* self = static_cast<Impl*>(user);
    self->mixer->Render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)), SDL_GetTicks());
  }
};

Audio::Audio(Engine& engine, SoundMaking making, AudioOpening opening)
    : previous_(current_), engine_(engine), impl_(std::make_unique<Impl>()) {
  current_ = this;
  engine_.AddSystem(this);
  impl_->perFrame = making == SoundMaking::PerFrame;
  impl_->opening = opening;
  if (opening == AudioOpening::AtOnce) Open();
}

void Audio::Open() {
  Impl& m = *impl_;
  if (m.openTried) return;
  m.openTried = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log(std::string("Audio: no sound output (") + SDL_GetError() + "); the game plays silent");
    return;
  }
  m.subsystem = true;
  SDL_AudioSpec want{};
  want.freq = kWantedRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kBufferFrames;
  want.callback = &Impl::Callback;
  want.userdata = &m;
  SDL_AudioSpec have{};
  m.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (m.device == 0) {
    Log(std::string("Audio: no output device (") + SDL_GetError() + "); the game plays silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m.subsystem = false;
    m.perFrame = false;  // nothing to make
    return;
  }
  // The device starts paused: the callback cannot run before the mixer is complete.
  m.mixer = std::make_unique<Mixer>(have.freq);
  m.mixer->SetMasterVolume(m.master);  // what the game set while there was no device yet
  m.mixer->SetMuted(m.muted);
  m.mixer->SetEffectsGain(m.effects);
  m.mixer->SetMusicGain(m.music);
  if (m.perFrame) {
    // Made in OnLateFrame, a piece a frame; the audio callback runs on this same thread
    // between frames, so a clip set there is never read half made.
    m.musicSteps = std::make_unique<MusicMaker>(have.freq);
  } else {
    // The effects too are made beside the window's opening: nothing plays one before the
    // first frames, and the first play waits for them (the audio thread reads a clip only
    // once a play of it is queued).
    m.soundMaker = std::thread([mixer = m.mixer.get(), rate = have.freq] {
      for (int i = 0; i < kSoundCount; ++i) mixer->SetClip(i, SynthesizeSound(static_cast<SoundId>(i), rate));
    });
    // The loop takes some milliseconds to make: it is made beside the first frames and
    // joins the effects when done, instead of holding the window's first picture back.
    m.musicMaker =
        std::thread([mixer = m.mixer.get(), rate = have.freq] { mixer->PublishMusic(SynthesizeMusic(rate)); });
  }
  SDL_PauseAudioDevice(m.device, 0);
  const char* driver = SDL_GetCurrentAudioDriver();
  Log(std::string("Audio: ") + (driver ? driver : "?") + " output at " + std::to_string(have.freq) + " Hz");
}

Audio::~Audio() {
  Impl& m = *impl_;
  if (m.musicMaker.joinable()) m.musicMaker.join();  // it writes into the mixer
  m.AwaitSounds();
  // Closing waits for the callback to finish: the mixer is free to go afterwards.
  if (m.device != 0) SDL_CloseAudioDevice(m.device);
  if (m.subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  engine_.RemoveSystem(this);
  if (current_ == this) current_ = previous_;
}

void Audio::Play(SoundId id, float volume, float pitch) {
  Audio* audio = current_;
  if (!audio || !audio->impl_->mixer) return;
  Impl& m = *audio->impl_;
  m.AwaitSounds();
  const auto index = static_cast<size_t>(id);
  if (index >= m.plays.size()) return;
  if (m.perFrame) m.MakeSound(index);  // not made yet: this one now
  if (m.mixer->Queue(static_cast<int>(index), volume, VariedPitch(id, pitch, m.pitchState), SDL_GetTicks()))
    ++m.plays[index];
}

void Audio::OnLateFrame(float) {
  Impl& m = *impl_;
  if (!m.openTried) {
    // The first frame goes on screen before the device opens; the sounds come after it.
    if (m.opening == AudioOpening::SecondFrame && ++m.frames == 2) Open();
    return;
  }
  if (!m.perFrame || !m.mixer || (m.madeCount == kSoundCount && !m.musicSteps)) return;
  if (m.madeCount < kSoundCount) {
    for (size_t i = 0; i < m.made.size(); ++i)
      if (!m.made[i]) {
        m.MakeSound(i);
        return;
      }
  }
  if (m.musicSteps && m.musicSteps->Step()) {
    m.mixer->PublishMusic(m.musicSteps->Take());
    m.musicSteps.reset();
  }
}

int Audio::soundsMade() const { return impl_->madeCount; }
bool Audio::musicMade() const { return impl_->mixer && impl_->mixer->MusicFrames() > 0; }

bool Audio::deviceOpen() const { return impl_->mixer != nullptr; }
int Audio::sampleRate() const { return impl_->mixer ? impl_->mixer->sampleRate() : 0; }

void Audio::SetMasterVolume(float volume) {
  impl_->master = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
  if (impl_->mixer) impl_->mixer->SetMasterVolume(impl_->master);
}
float Audio::masterVolume() const { return impl_->master; }

void Audio::SetMuted(bool muted) {
  impl_->muted = muted;
  if (impl_->mixer) impl_->mixer->SetMuted(muted);
}
bool Audio::muted() const { return impl_->muted; }

void Audio::SetEffectsGain(float gain) {
  impl_->effects = gain < 0 ? 0 : (gain > 1 ? 1 : gain);
  if (impl_->mixer) impl_->mixer->SetEffectsGain(impl_->effects);
}
float Audio::effectsGain() const { return impl_->effects; }

void Audio::SetMusicGain(float gain) {
  impl_->music = gain < 0 ? 0 : (gain > 1 ? 1 : gain);
  if (impl_->mixer) impl_->mixer->SetMusicGain(impl_->music);
}
float Audio::musicGain() const { return impl_->music; }

uint32_t Audio::playCount(SoundId id) const {
  const auto index = static_cast<size_t>(id);
  return index < impl_->plays.size() ? impl_->plays[index] : 0;
}

uint32_t Audio::droppedCount() const {
  const Mixer* mixer = impl_->mixer.get();
  return mixer ? mixer->queueFull() + mixer->stale() + mixer->stolen() : 0;
}

}  // namespace hx
