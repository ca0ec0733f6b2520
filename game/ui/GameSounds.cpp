// GameSounds: from game events to sound effects.
#include "game/ui/GameSounds.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Api.h"
#include "engine/core/Time.h"
#include "game/core/ApplicationContext.h"
#include "game/core/CurrencyModel.h"

namespace hexpress {

// Start connects controller events and buttons to small handlers, and each handler turns one event
// into one play call scaled by volume. Currency takes a longer path: IsGem picks between the gem
// sound and PlayCoin, which carries its run and timing state from one coin to the next. Without a
// context or controller only the buttons are wired.
void GameSounds::Start() {
  ApplicationContext* ctx = app();
  if (GameController* controller = ctx ? ctx->controller.Get() : nullptr) {
    Listen(controller->ON_PLAYER_GET_PARCEL, &GameSounds::OnPlayerGetParcel);
    Listen(controller->ON_PLAYER_LOST_PARCEL, &GameSounds::OnPlayerLostParcel);
    Listen(controller->ON_PARCEL_DELIVERED, &GameSounds::OnParcelDelivered);
    Listen(controller->ON_CURRENCY_DESTROYED, &GameSounds::OnCurrencyDestroyed);
  }
  // Hidden buttons too: a popup that is shown later clicks as well.
  std::vector<hx::Button*> buttons;
  gameObject().scene().FindObjectsOfType(buttons, true);
  for (hx::Button* button : buttons) Listen(button->onClick, &GameSounds::OnButtonClick);
}

void GameSounds::OnPlayerGetParcel(const ParcelConfig* /*parcelConfig*/) { hx::Audio::Play(hx::SoundId::Pop, volume); }

void GameSounds::OnPlayerLostParcel(const ParcelConfig* /*parcelConfig*/) {
  hx::Audio::Play(hx::SoundId::Whoosh, 0.8f * volume);
}

void GameSounds::OnParcelDelivered(ParcelModel* /*parcel*/, hx::Vec3 /*position*/) {
  hx::Audio::Play(hx::SoundId::Ding, volume);
}

void GameSounds::OnCurrencyDestroyed(CurrencyModel* currencyModel) {
  if (!currencyModel) return;
  if (IsGem(*currencyModel)) hx::Audio::Play(hx::SoundId::Gem, volume);
  else PlayCoin();
}

void GameSounds::OnButtonClick() { hx::Audio::Play(hx::SoundId::Click, volume); }

bool GameSounds::IsGem(const CurrencyModel& currencyModel) const {
  ApplicationContext* ctx = app();
  GameModel* model = ctx ? ctx->model.Get() : nullptr;
  const CurrencyConfig* gem = model ? model->balanceModel.gemModel.Config() : nullptr;
  // Compares record addresses, not contents. With no model or gem record loaded, the piece counts
  // as a coin.
  return gem && currencyModel.Config() == gem;
}

void GameSounds::PlayCoin() {
  const double now = hx::Time::Since();
  // The gap is measured from the previous coin, not from the start of the run. With the defaults,
  // coins at 0, 0.2 and 0.4 seconds give steps 0, 1 and 2, and one at 0.9 starts again at 0. A
  // negative coinRunSteps holds the run at 0.
  _coinRun = now - _lastCoinTime <= coinRunSeconds ? std::min(_coinRun + 1, std::max(coinRunSteps, 0)) : 0;
  _lastCoinTime = now;
  // Several coins in one moment would only stack into one louder blip.
  if (now - _lastCoinHeard < coinSpacingSeconds) return;
  _lastCoinHeard = now;
  // Twelve steps double the pitch: step 0 plays at 1, step 7 at about 1.5. Coins skipped above
  // have still advanced the run.
  hx::Audio::Play(hx::SoundId::Coin, 0.8f * volume, std::exp2(static_cast<float>(_coinRun) / 12.0f));
}

void RegisterGameSoundTypes() { hx::TypeRegistry::Register<GameSounds>(); }

}  // namespace hexpress
