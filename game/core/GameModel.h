// GameModel: the state root. It holds the economy and the city models by value, so they
// exist from construction on and live exactly as long as the scene; the game controller
// fills the city models on creation.
#pragma once

#include <vector>

#include "game/core/BalanceModel.h"
#include "game/core/CityModel.h"
#include "game/core/GameElement.h"

namespace hexpress {

class GameModel : public GameElement {
  HX_TYPE(GameModel, GameElement)

 public:
  BalanceModel balanceModel;
  std::vector<CityModel> cityModels;  // one per city record, rebuilt on creation
  CityModel defaultCityModel;         // the default city's model, replaced on creation
  // The city being played: this one object stays for the whole scene; only its record
  // changes, and listeners of its change follow.
  CityModel currentCityModel;

  static void Describe(auto& t) {
    t.Field("balanceModel", &GameModel::balanceModel);
    t.Field("cityModels", &GameModel::cityModels);
    t.Field("defaultCityModel", &GameModel::defaultCityModel);
    t.Field("currentCityModel", &GameModel::currentCityModel);
  }
};

}  // namespace hexpress
