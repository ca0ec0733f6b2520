// The game's one list of type registrations, folder by folder.
#include "game/RegisterGameTypes.h"

#include "game/ambient/RegisterAmbientTypes.h"
#include "game/boosts/RegisterBoostTypes.h"
#include "game/city/CityBounds.h"
#include "game/core/RegisterGameCoreTypes.h"
#include "game/economy/RegisterEconomyTypes.h"
#include "game/equipment/RegisterEquipmentTypes.h"
#include "game/ui/ButtonAnimation.h"
#include "game/ui/CurrencyPill.h"
#include "game/ui/DeliveryRewards.h"
#include "game/ui/GameSounds.h"
#include "game/ui/PopupWindowController.h"
#include "game/ui/SoundSwitches.h"
#include "game/ui/TutorialController.h"
#include "game/ui/UIRadarIconSettings.h"
#include "game/units/RegisterUnitTypes.h"

namespace hexpress {

// Calls the registration functions of the game's parts one after another, some covering a whole
// folder and others a single interface feature. It has no guard against being run twice, so a
// second call repeats them all. Call it before loading scene data that uses these types.
void RegisterGameTypes() {
  RegisterGameCoreTypes();
  RegisterEconomyTypes();
  RegisterButtonAnimationTypes();
  RegisterCityTypes();
  RegisterUnitTypes();
  RegisterEquipmentTypes();
  RegisterRadarIconTypes();
  RegisterGameSoundTypes();
  RegisterPopupTypes();
  RegisterRewardTypes();
  RegisterAmbientTypes();
  RegisterSoundSwitchTypes();
  RegisterCurrencyPillTypes();
  RegisterTutorialTypes();
  RegisterBoostTypes();
}

}  // namespace hexpress
