// Every scene-nameable type of the core and the economy, in one place.
#include "game/core/RegisterGameCoreTypes.h"

#include "engine/core/Reflect.h"
#include "game/core/ApplicationContext.h"
#include "game/core/CityView.h"
#include "game/core/Configs.h"
#include "game/core/HudRecords.h"
#include "game/economy/BalanceController.h"
#include "game/economy/BalanceView.h"
#include "game/economy/CurrencyButton.h"
#include "game/economy/CashCurrencyController.h"
#include "game/economy/GemCurrencyController.h"
#include "game/ui/ButtonAnimation.h"

namespace hexpress {

void RegisterGameCoreTypes() {
  using hx::TypeRegistry;
  // Records.
  TypeRegistry::Register<CityConfig>();
  TypeRegistry::Register<BuildingConfig>();
  TypeRegistry::Register<CurrencyConfig>();
  TypeRegistry::Register<ParcelConfig>();
  TypeRegistry::Register<UnitConfig>();
  TypeRegistry::Register<VehicleConfig>();
  TypeRegistry::Register<WeaponConfig>();
  TypeRegistry::Register<PopupWindowConfig>();
  // The composition root and its roots.
  TypeRegistry::Register<ApplicationContext>();
  TypeRegistry::Register<GlobalConfigs>();
  TypeRegistry::Register<GameModel>();
  TypeRegistry::Register<GameView>();
  TypeRegistry::Register<GameController>();
  TypeRegistry::Register<GameSettings>();
  // HUD records and city views.
  TypeRegistry::Register<GameHud>();
  TypeRegistry::Register<BoostsHud>();
  TypeRegistry::Register<TutorialHud>();
  TypeRegistry::Register<CityView>();
  // Economy.
  TypeRegistry::Register<BalanceController>();
  TypeRegistry::Register<CurrencyController>();
  TypeRegistry::Register<CashCurrencyController>();
  TypeRegistry::Register<GemCurrencyController>();
  TypeRegistry::Register<BalanceView>();
  TypeRegistry::Register<CurrencyButton>();
  TypeRegistry::Register<CashButton>();
  TypeRegistry::Register<GemButton>();
  // Button feedback, shared by the HUD and the popups.
  TypeRegistry::Register<ButtonAnimation>();
}

}  // namespace hexpress
