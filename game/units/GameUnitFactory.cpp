// GameUnitFactory: the courier's unit model and new enemies.
#include "game/units/GameUnitFactory.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/core/GameView.h"
#include "game/units/EnemyView.h"
#include "game/units/PlayerView.h"
#include "game/units/UnitModel.h"

namespace hexpress {

void GameUnitFactory::CreatePlayerView(GameView& view, const UnitConfig* config) {
  view.playerView = view.player ? view.player->GetComponent<PlayerView>() : nullptr;
  // A scene without a courier view (a bare test scene) has no one to give a model to.
  if (!view.playerView) return;
  UnitModel courier;
  courier.SetConfig(config);
  view.playerView->SetModel(courier);
}

EnemyView* GameUnitFactory::CreateEnemyView(hx::Scene& scene, const UnitConfig* enemy, const ParcelConfig* kind) {
  UnitModel model;
  model.SetConfig(enemy);
  hx::GameObject* object = scene.CreateObject(model.GetID());
  auto* view = object->AddComponent<EnemyView>();
  view->SetModel(model);
  view->parcelModel.SetConfig(kind);
  return view;
}

}  // namespace hexpress
