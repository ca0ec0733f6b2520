// SoundSwitches: stored state, the off marks, the duck and the gains.
#include "game/ui/SoundSwitches.h"

#include "engine/audio/Audio.h"
#include "engine/core/Transform.h"
#include "engine/storage/Settings.h"
#include "game/core/PlayerPrefsKeys.h"
#include "game/ui/PopupWindowBase.h"

namespace hexpress {

// Awake loads the two choices, Start wires the buttons and marks, and the setters store a change
// before refreshing both marks and gains. Everything audible goes through Apply, which works out
// the gains from the switches and the open popups and sends them only when they or the audio
// system differ from the last send. Update repeats it because popups open and close without
// telling this class.
void SoundSwitches::Awake() {
  // Read before anything plays, so a player who switched the music off never hears it start.
  hx::Settings& store = hx::Settings::Get();
  // A missing key reads as 1, so music starts on; any stored value other than 1 means off.
  _musicOn = store.GetInt(PlayerPrefsKeys::musicOn, 1) == 1;
  _soundsOn = store.GetInt(PlayerPrefsKeys::soundsOn, 1) == 1;
  Apply();
}

void SoundSwitches::Start() {
  if (hx::Button* b = musicButton.Get()) Listen(b->onClick, &SoundSwitches::ToggleMusic);
  if (hx::Button* b = soundsButton.Get()) Listen(b->onClick, &SoundSwitches::ToggleSounds);
  ShowMarks();
}

void SoundSwitches::SetMusicOn(bool on) {
  _musicOn = on;
  hx::Settings::Get().SetInt(PlayerPrefsKeys::musicOn, on ? 1 : 0);
  ShowMarks();
  Apply();
}

void SoundSwitches::SetSoundsOn(bool on) {
  _soundsOn = on;
  hx::Settings::Get().SetInt(PlayerPrefsKeys::soundsOn, on ? 1 : 0);
  ShowMarks();
  Apply();
}

// A mark must be the opposite of its switch, so equal values mean it is out of date: music on with
// its mark active hides the mark.
void SoundSwitches::ShowMarks() {
  if (hx::GameObject* m = musicOffMark.Get(); m && m->activeSelf() == _musicOn) m->SetActive(!_musicOn);
  if (hx::GameObject* m = soundsOffMark.Get(); m && m->activeSelf() == _soundsOn) m->SetActive(!_soundsOn);
}

// Unlike the blocker's test, this counts building-locked popups and drops a popup as soon as its
// hide begins, so the sound comes back during the closing animation.
bool SoundSwitches::IsPopupOpen() const {
  hx::GameObject* holder = popups.Get();
  if (!holder || !holder->activeInHierarchy()) return false;
  const hx::Transform& t = holder->transform();
  for (size_t i = 0; i < t.childCount(); ++i) {
    hx::GameObject& child = t.GetChild(i)->gameObject();
    if (!child.activeInHierarchy()) continue;
    if (auto* popup = child.GetComponent<PopupWindowBase>(); popup && popup->IsShown() && !popup->IsHiding())
      return true;
  }
  return false;
}

float SoundSwitches::MusicGain() const {
  if (!_musicOn) return 0;
  // With the defaults this gives 0.6, or 0.6 * 0.35 = 0.21 under a popup.
  return musicVolume * (IsPopupOpen() ? musicDuck : 1.0f);
}

float SoundSwitches::EffectsGain() const {
  if (!_soundsOn) return 0;
  return IsPopupOpen() ? soundsDuck : 1.0f;
}

void SoundSwitches::Apply() {
  const float music = MusicGain(), effects = EffectsGain();
  hx::Audio* audio = hx::Audio::Get();
  // Sent again to an audio system that came after the last send.
  if (music == _appliedMusic && effects == _appliedEffects && audio == _appliedTo) return;
  // Recorded even with no audio system; one that appears later has a different address, which
  // forces a new send.
  _appliedMusic = music;
  _appliedEffects = effects;
  _appliedTo = audio;
  if (audio) {
    audio->SetMusicGain(music);
    audio->SetEffectsGain(effects);
  }
}

void SoundSwitches::Update() { Apply(); }

void RegisterSoundSwitchTypes() { hx::TypeRegistry::Register<SoundSwitches>(); }

}  // namespace hexpress
