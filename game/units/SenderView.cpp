// SenderView: the pause between parcels and the turn toward the courier.
#include "game/units/SenderView.h"

#include "engine/core/Time.h"
#include "game/core/ApplicationContext.h"

namespace hexpress {

void SenderView::GetParcelSpawnRate() {
  ApplicationContext* ctx = app();
  if (GameModel* gameModel = ctx ? ctx->model.Get() : nullptr)
    _parcelSpawnRate = gameModel->balanceModel.parcelSpawnRate;
}

void SenderView::LookAtPlayer(hx::Transform& player) { transform().LookAt(player.position(), hx::math::kUp); }

void SenderView::Start() {
  GetParcelSpawnRate();
  SetModel(model);
  if (spawnParcelOnStart) UpdateParcelSkin(parcelModel);
}

void SenderView::Update() {
  ApplicationContext* ctx = app();
  GameView* view = ctx ? ctx->view.Get() : nullptr;
  if (hx::GameObject* player = view ? view->player.Get() : nullptr) LookAtPlayer(player->transform());
  // The clock stands still while a parcel waits, and restarts from zero at each new one.
  if (skinParcel) return;
  _timeFromLastSpawn += hx::Time::DeltaTime();
  if (_timeFromLastSpawn > _parcelSpawnRate) {
    _timeFromLastSpawn = 0;
    UpdateParcelSkin(parcelModel);
  }
}

}  // namespace hexpress
