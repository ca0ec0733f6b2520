// GameUnitFactory: the units' side of the game view's unit creation (UnitFactory.h): the
// courier's model and the enemies, made with the units' own views and models.
#pragma once

#include "game/core/UnitFactory.h"

namespace hexpress {

class GameUnitFactory : public UnitFactory {
  HX_TYPE(GameUnitFactory, UnitFactory)

 public:
  void CreatePlayerView(GameView& view, const UnitConfig* config) override;
  EnemyView* CreateEnemyView(hx::Scene& scene, const UnitConfig* enemy, const ParcelConfig* kind) override;
};

}  // namespace hexpress
