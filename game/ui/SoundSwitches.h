// SoundSwitches: the HUD's two round switches, one for the music and one for the sound
// effects. A tap flips one; the choice is stored at once and restored at the next start.
// A switch that is off shows a red bar over its icon. While a popup is open (shown and not
// on its way out) the music and the effects are ducked, so the popup has the player's ear.
//
// The gains go to the audio system every frame they change; a headless run has none, and
// the switches then only keep and store their state.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/core/GameElement.h"

namespace hexpress {

class SoundSwitches : public GameElement {
  HX_TYPE(SoundSwitches, GameElement)

 public:
  hx::Ref<hx::Button> musicButton;
  hx::Ref<hx::Button> soundsButton;
  hx::Ref<hx::GameObject> musicOffMark;   // shown while the music is off
  hx::Ref<hx::GameObject> soundsOffMark;  // shown while the effects are off
  hx::Ref<hx::GameObject> popups;         // the object popups are made under
  float musicVolume = 0.6f;               // the music's level under the effects
  float musicDuck = 0.35f;                // fractions kept while a popup is open
  float soundsDuck = 0.6f;

  static void Describe(auto& t) {
    t.Field("musicButton", &SoundSwitches::musicButton);
    t.Field("soundsButton", &SoundSwitches::soundsButton);
    t.Field("musicOffMark", &SoundSwitches::musicOffMark);
    t.Field("soundsOffMark", &SoundSwitches::soundsOffMark);
    t.Field("popups", &SoundSwitches::popups);
    t.Field("musicVolume", &SoundSwitches::musicVolume);
    t.Field("musicDuck", &SoundSwitches::musicDuck);
    t.Field("soundsDuck", &SoundSwitches::soundsDuck);
  }

  bool IsMusicOn() const { return _musicOn; }
  bool IsSoundsOn() const { return _soundsOn; }
  // Stores the choice and shows it.
  void SetMusicOn(bool on);
  void SetSoundsOn(bool on);
  void ToggleMusic() { SetMusicOn(!_musicOn); }
  void ToggleSounds() { SetSoundsOn(!_soundsOn); }
  // Whether a popup under `popups` is shown and not on its way out.
  bool IsPopupOpen() const;
  // The gains that fit the switches and the popups now.
  float MusicGain() const;
  float EffectsGain() const;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void ShowMarks();
  void Apply();
  bool _musicOn = true, _soundsOn = true;
  float _appliedMusic = -1, _appliedEffects = -1;
  const void* _appliedTo = nullptr;  // the audio system last sent to
};

// Registers the switches for scene data.
void RegisterSoundSwitchTypes();

}  // namespace hexpress
