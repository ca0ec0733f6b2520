// GameSounds: the game's sound effects, played as the game controller tells what happened.
// A parcel landing in the courier's hands pops, a throw to a receiver whooshes, a delivery
// dings, and each currency piece collected blips as a coin or chimes as a gem, by its
// currency's record. Coins collected in quick succession climb in pitch a semitone at a
// time, so a shower of them sounds like a reward rather than a rattle. Buttons that are in
// the scene when it starts click.
//
// Handlers are added on the first frame and removed on destruction. Without an audio
// device (a headless run) every play is silently ignored by the audio system.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/ui/Button.h"
#include "game/core/Configs.h"
#include "game/core/GameController.h"
#include "game/core/GameElement.h"

namespace hexpress {

class CurrencyModel;
class ParcelModel;

class GameSounds : public GameElement {
  HX_TYPE(GameSounds, GameElement)

 public:
  float volume = 0.8f;               // of every effect, 0 to 1
  float coinRunSeconds = 0.35f;      // coins closer together than this make a run that climbs
  int32_t coinRunSteps = 7;          // semitones a run climbs at most
  float coinSpacingSeconds = 0.03f;  // coins closer than this to the last one heard are not heard

  static void Describe(auto& t) {
    t.Field("volume", &GameSounds::volume);
    t.Field("coinRunSeconds", &GameSounds::coinRunSeconds);
    t.Field("coinRunSteps", &GameSounds::coinRunSteps);
    t.Field("coinSpacingSeconds", &GameSounds::coinSpacingSeconds);
  }

  // Semitones above the coin's own pitch the current run has reached.
  int32_t CoinRun() const { return _coinRun; }

  void Start() override;

 private:
  void OnPlayerGetParcel(const ParcelConfig* parcelConfig);
  void OnPlayerLostParcel(const ParcelConfig* parcelConfig);
  void OnParcelDelivered(ParcelModel* parcel, hx::Vec3 position);
  void OnCurrencyDestroyed(CurrencyModel* currencyModel);
  void OnButtonClick();
  void PlayCoin();
  bool IsGem(const CurrencyModel& currencyModel) const;

  int32_t _coinRun = 0;
  double _lastCoinTime = -1e9;   // the last coin collected
  double _lastCoinHeard = -1e9;  // the last coin played
};

// Registers GameSounds for scene data.
void RegisterGameSoundTypes();

}  // namespace hexpress
