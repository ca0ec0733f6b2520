// GlobalConfigs: the lists of configuration records of the whole game. The order of
// cityConfigs is the order in which city models are built and listed.
#pragma once

#include <vector>

#include "game/core/Configs.h"
#include "game/core/GameElement.h"

namespace hexpress {

class GlobalConfigs : public GameElement {
  HX_TYPE(GlobalConfigs, GameElement)

 public:
  std::vector<const CityConfig*> cityConfigs;
  const CityConfig* defaultCityConfig = nullptr;  // expected to be one of cityConfigs
  std::vector<const UnitConfig*> playerConfigs;   // couriers offered in the equipment shop
  const UnitConfig* defaultPlayerConfig = nullptr;
  std::vector<const WeaponConfig*> weaponConfigs;
  std::vector<const UnitConfig*> enemyConfigs;
  std::vector<const UnitConfig*> senderConfigs;
  std::vector<const ParcelConfig*> parcelConfigs;  // every parcel kind, looked up by ID

  static void Describe(auto& t) {
    t.Field("cityConfigs", &GlobalConfigs::cityConfigs);
    t.Field("defaultCityConfig", &GlobalConfigs::defaultCityConfig);
    t.Field("playerConfigs", &GlobalConfigs::playerConfigs);
    t.Field("defaultPlayerConfig", &GlobalConfigs::defaultPlayerConfig);
    t.Field("weaponConfigs", &GlobalConfigs::weaponConfigs);
    t.Field("enemyConfigs", &GlobalConfigs::enemyConfigs);
    t.Field("senderConfigs", &GlobalConfigs::senderConfigs);
    t.Field("parcelConfigs", &GlobalConfigs::parcelConfigs);
  }
};

}  // namespace hexpress
