// Every scene-nameable type of the units, in one place.
#include "game/units/RegisterUnitTypes.h"

#include "engine/core/Reflect.h"
#include "game/economy/EffectController.h"
#include "game/units/CameraController.h"
#include "game/units/EnemyView.h"
#include "game/units/GameUnitFactory.h"
#include "game/units/Joystick.h"
#include "game/units/ParcelController.h"
#include "game/units/PlayerMovement.h"
#include "game/units/PlayerShopView.h"
#include "game/units/PlayerView.h"
#include "game/units/PolicemanView.h"
#include "game/units/ReceiverView.h"
#include "game/units/SenderView.h"
#include "game/units/SpinLimiter.h"
#include "game/units/UnitSkinSettings.h"

namespace hexpress {

// Enters the unit components in the engine's type registry, one call per class, so it has to run
// before a scene or template that names one of them is loaded. A new component that scene data
// should name needs its header and a line here.
void RegisterUnitTypes() {
  using hx::TypeRegistry;
  TypeRegistry::Register<UnitSkinSettings>();
  TypeRegistry::Register<GameUnitFactory>();
  // UnitView is registered beside the kinds derived from it because it is usable by itself: its
  // virtual steps have default bodies, and its own Start makes the hands follow the parcel kind.
  TypeRegistry::Register<UnitView>();
  TypeRegistry::Register<PlayerView>();
  TypeRegistry::Register<PlayerShopView>();
  TypeRegistry::Register<SenderView>();
  TypeRegistry::Register<ReceiverView>();
  TypeRegistry::Register<PolicemanView>();
  TypeRegistry::Register<EnemyView>();
  TypeRegistry::Register<ParcelController>();
  TypeRegistry::Register<PlayerMovement>();
  TypeRegistry::Register<Joystick>();
  TypeRegistry::Register<CameraController>();
  TypeRegistry::Register<SpinLimiter>();
  TypeRegistry::Register<EffectController>();
}

}  // namespace hexpress
