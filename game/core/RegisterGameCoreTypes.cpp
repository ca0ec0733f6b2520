// Every scene-nameable type of the core, in one place.
#include "game/core/RegisterGameCoreTypes.h"

#include "engine/core/Reflect.h"
#include "engine/data/AssetDatabase.h"
#include "game/core/ApplicationContext.h"
#include "game/core/CityParts.h"
#include "game/core/CityView.h"
#include "game/core/Configs.h"
#include "game/core/HudRecords.h"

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
  // Scenes load with only the shown city built; the others follow the first frame.
  HoldHiddenCities(hx::AssetDatabase::Default());
}

}  // namespace hexpress
