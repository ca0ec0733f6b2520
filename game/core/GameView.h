// GameView: the view root. It names the courier, the HUD records, the city views and the
// enemy spawn points for the controllers and views that need them.
//
// For the engineers of units and equipment: the weapon and vehicle models (created empty on
// construction, read by nothing yet) join here as `weaponModel` and `vehicleModel` once
// WeaponModel and VehicleModel exist; `playerView` becomes hx::Ref<PlayerView>; and
// CreatePlayerView moves to the units folder with the rest of this view's operations.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/core/CityView.h"
#include "game/core/GameElement.h"
#include "game/core/HudRecords.h"

namespace hexpress {

class GameView : public GameElement {
  HX_TYPE(GameView, GameElement)

 public:
  hx::Ref<GameHud> gameHud;
  hx::Ref<BoostsHud> boostsHud;
  hx::Ref<TutorialHud> tutorialHud;
  hx::Ref<hx::GameObject> player;  // the courier; flying pieces head for its transform
  hx::Ref<hx::Component> playerView;  // set by CreatePlayerView; not scene data
  std::vector<hx::Ref<CityView>> cityViews;  // one per city; only the current one is active
  std::vector<hx::Ref<hx::Transform>> enemySpawnPoints;

  // Gives the courier its unit model with the default courier configuration. Nothing to
  // give until the unit view exists: this does nothing for now.
  void CreatePlayerView();

  static void Describe(auto& t) {
    t.Field("gameHud", &GameView::gameHud);
    t.Field("boostsHud", &GameView::boostsHud);
    t.Field("tutorialHud", &GameView::tutorialHud);
    t.Field("player", &GameView::player);
    t.Field("cityViews", &GameView::cityViews);
    t.Field("enemySpawnPoints", &GameView::enemySpawnPoints);
  }
};

}  // namespace hexpress
