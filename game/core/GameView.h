// GameView: the view root. It names the courier, the HUD records, the city views and the
// enemy spawn points for the controllers and views that need them, and creates the units
// that the scene does not hold: the courier's model at start-up and an enemy at each
// pickup. The units' views and models themselves are made by the UnitFactory beside it
// (UnitFactory.h), which the units build.
// It also holds the weapon the courier carries and the vehicle it rides; the courier's
// equipment (game/equipment/CourierEquipment) puts them on the courier's nodes.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/core/CityView.h"
#include "game/core/Configs.h"
#include "game/core/GameElement.h"
#include "game/core/HudRecords.h"
#include "game/core/VehicleModel.h"
#include "game/core/WeaponModel.h"

namespace hexpress {

class EnemyView;
class PlayerView;
class UnitFactory;

class GameView : public GameElement {
  HX_TYPE(GameView, GameElement)

 public:
  hx::Ref<GameHud> gameHud;
  hx::Ref<BoostsHud> boostsHud;
  hx::Ref<TutorialHud> tutorialHud;
  hx::Ref<hx::GameObject> player;            // the courier; flying pieces head for its transform
  WeaponModel weaponModel;                   // the courier's weapon; empty: it carries none
  VehicleModel vehicleModel;                 // the courier's vehicle; empty: it walks
  hx::Ref<PlayerView> playerView;            // set by CreatePlayerView; not scene data
  std::vector<hx::Ref<CityView>> cityViews;  // one per city; only the current one is active
  std::vector<hx::Ref<hx::Transform>> enemySpawnPoints;

  // Gives the courier its unit model with the default courier configuration.
  void CreatePlayerView();
  // A template only so that this header needs no PlayerView: callers that use the courier's
  // view include it.
  template <class View = PlayerView>
  View* GetPlayerView() const {
    return playerView.Get();
  }
  // A pickup: one more enemy of that kind, when the settings allow and no tutorial runs.
  void OnPlayerGetParcel(const ParcelConfig* _parcelConfig);
  // One enemy of the kind, at a random spawn point from its first frame; nullptr (logged)
  // when the kind lists no enemy.
  EnemyView* CreateEnemyView(const ParcelConfig* _parcelConfig);
  // One of the active enemySpawnPoints (the current city's) at random; nullptr when none is.
  hx::Transform* GetEnemySpawnPoint() const;

  void Start() override;

  static void Describe(auto& t) {
    t.Field("gameHud", &GameView::gameHud);
    t.Field("boostsHud", &GameView::boostsHud);
    t.Field("tutorialHud", &GameView::tutorialHud);
    t.Field("player", &GameView::player);
    t.Field("weaponModel", &GameView::weaponModel);
    t.Field("vehicleModel", &GameView::vehicleModel);
    t.Field("cityViews", &GameView::cityViews);
    t.Field("enemySpawnPoints", &GameView::enemySpawnPoints);
  }

 private:
  // The lists enemies are drawn from, checked once at the start rather than at every pickup.
  void CheckEnemyLists();
  // The line for a parcel kind that lists no enemy, once per kind.
  void ReportKindWithoutEnemy(const ParcelConfig* kind);
  std::vector<const ParcelConfig*> _kindsWithoutEnemy;  // already told
  // The UnitFactory on this object; a missing one is reported once.
  UnitFactory* Units();
  bool _toldNoUnits = false;
};

}  // namespace hexpress
