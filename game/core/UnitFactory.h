// UnitFactory: what the game view asks of the units when it creates those the scene does not
// hold. The units (game/units/GameUnitFactory) build it; it sits beside the GameView on the
// view's object, and the view finds it there, so the core neither includes nor links the
// units' views.
#pragma once

#include "engine/core/Component.h"
#include "game/core/Configs.h"

namespace hx {
class Scene;
}  // namespace hx

namespace hexpress {

class EnemyView;
class GameView;

class UnitFactory : public hx::Component {
  HX_TYPE(UnitFactory, hx::Component)

 public:
  // Sets the view's playerView to the PlayerView on its `player` object and gives it a unit
  // model of `config`: its first skin is built at once. Without such a view, playerView is
  // left empty and nothing else happens.
  virtual void CreatePlayerView(GameView& view, const UnitConfig* config) = 0;
  // One enemy of `enemy`, tied to parcels of `kind`: a new object named after the enemy's ID
  // at the top of `scene` with an EnemyView that has its model (body, subscriptions, skin).
  virtual EnemyView* CreateEnemyView(hx::Scene& scene, const UnitConfig* enemy, const ParcelConfig* kind) = 0;
};

}  // namespace hexpress
