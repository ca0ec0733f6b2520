// CityParts: the shown city's rule and the loader's hold policy built on it.
#include "game/core/CityParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/AssetDatabase.h"
#include "engine/storage/Settings.h"
#include "game/core/CityView.h"
#include "game/core/Configs.h"
#include "game/core/GlobalConfigs.h"
#include "game/core/PlayerPrefsKeys.h"

namespace hexpress {

const CityConfig* CityShownAtStart(const GlobalConfigs& configs, const std::string& stored, bool* known) {
  if (known) *known = false;
  for (const CityConfig* city : configs.cityConfigs) {
    if (!city || city->ID != stored) continue;
    if (known) *known = true;
    // A city coming soon cannot be played yet: the default one is.
    return city->isComingSoon ? configs.defaultCityConfig : city;
  }
  return configs.defaultCityConfig;
}

void HoldHiddenCities(hx::AssetDatabase& assets) {
  assets.SetHoldPolicy([](const hx::GameObject& object) {
    const CityView* city = object.GetComponent<CityView>();
    if (!city || !city->model.Config()) return false;
    // Built before the cities: the composition root comes first in the scene.
    const GlobalConfigs* configs = object.scene().FindObjectOfType<GlobalConfigs>(true);
    if (!configs || !configs->defaultCityConfig) return false;
    const std::string stored =
        hx::Settings::Get().GetString(PlayerPrefsKeys::currentCityKey, configs->defaultCityConfig->ID);
    const CityConfig* shown = CityShownAtStart(*configs, stored);
    return shown && city->model.GetID() != shown->ID;
  });
}

}  // namespace hexpress
