// GameView's operations: the units that the scene does not hold. The courier gets its unit
// model at start-up; every pickup outside the tutorial calls up one enemy of the parcel's
// kind, when the settings allow enemies. The units' own views and models are made by the
// UnitFactory beside the view.
#include "game/core/GameView.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/ApplicationContext.h"
#include "game/core/Layers.h"
#include "game/core/ParcelModel.h"
#include "game/core/UnitFactory.h"

namespace hexpress {

// Sets up the courier and the enemies through the UnitFactory on the same object; a missing
// factory is logged once and leaves both out. GameController calls CreatePlayerView during its
// Awake, while Start sets the collision rules, subscribes to pickups and checks the enemy data.
// From then on a pickup goes through OnPlayerGetParcel to CreateEnemyView, which picks the enemy's
// record and hands it to the factory.
UnitFactory* GameView::Units() {
  UnitFactory* units = GetComponent<UnitFactory>();
  if (!units && !_toldNoUnits) {
    _toldNoUnits = true;
    hx::LogError("GameView. No UnitFactory beside the game view; no courier model and no enemies.");
  }
  return units;
}

void GameView::CreatePlayerView() {
  hx::Log("GameView. CreatePlayerView.");
  ApplicationContext* ctx = app();
  GlobalConfigs* configs = ctx ? ctx->globalConfigs.Get() : nullptr;
  // Without global configs the factory is still called, with a null unit record.
  if (UnitFactory* units = Units()) units->CreatePlayerView(*this, configs ? configs->defaultPlayerConfig : nullptr);
}

void GameView::Start() {
  if (hx::PhysicsWorld* world = hx::PhysicsWorld::Get()) {
    world->IgnoreLayerCollision(layers::kEnemies, layers::kEnemies);
    world->IgnoreLayerCollision(layers::kEnemies, layers::kCourier);
    // Runs through the whole layer range, kSolid itself included, so that layer is ignored against
    // every layer.
    for (int layer = 0; layer < hx::PhysicsWorld::kLayerCount; ++layer)
      world->IgnoreLayerCollision(layers::kSolid, layer);
  }
  ApplicationContext* ctx = app();
  if (GameController* controller = ctx ? ctx->controller.Get() : nullptr)
    Listen(controller->ON_PLAYER_GET_PARCEL, &GameView::OnPlayerGetParcel);
  // Reports gaps in the content at start-up rather than at the first pickup that runs into them.
  CheckEnemyLists();
}

void GameView::CheckEnemyLists() {
  ApplicationContext* ctx = app();
  if (!ctx || !ctx->gameSettings || !ctx->gameSettings->spawnEnemies) return;
  // Empty references do not count, so a list made up only of them is reported like an empty list.
  const bool anySpawnPoint =
      std::any_of(enemySpawnPoints.begin(), enemySpawnPoints.end(), [](const auto& p) { return p.Get() != nullptr; });
  if (!anySpawnPoint) hx::LogError("GameView. No enemy spawn points; enemies appear and walk off at the world origin.");
  if (GlobalConfigs* configs = ctx->globalConfigs.Get())
    for (const ParcelConfig* kind : configs->parcelConfigs)
      if (kind && kind->enemyConfigs.empty()) ReportKindWithoutEnemy(kind);
}

void GameView::ReportKindWithoutEnemy(const ParcelConfig* kind) {
  // Remembers the kinds already reported, so the start-up check and later pickups together give
  // one error per kind. A null kind is remembered as well and logged with an empty ID.
  if (std::find(_kindsWithoutEnemy.begin(), _kindsWithoutEnemy.end(), kind) != _kindsWithoutEnemy.end()) return;
  _kindsWithoutEnemy.push_back(kind);
  hx::LogError("GameView. Warning. Enemy Config has not been set in Parcel's Config. Parcel ID: " +
               (kind ? kind->ID : std::string()));
}

void GameView::OnPlayerGetParcel(const ParcelConfig* _parcelConfig) {
  ApplicationContext* ctx = app();
  if (!ctx || !ctx->gameSettings || !ctx->gameSettings->spawnEnemies) return;
  // Read at the moment of the pickup, so enemies start coming once the tutorial flag is cleared.
  if (ctx->controller && ctx->controller->IsTutorial()) return;
  CreateEnemyView(_parcelConfig);
}

EnemyView* GameView::CreateEnemyView(const ParcelConfig* _parcelConfig) {
  hx::Log("GameView. CreateEnemyView.");
  // The temporary model exists only to choose the enemy's record from the parcel's record.
  const UnitConfig* enemy = ParcelModel(_parcelConfig).GetEnemyConfig();
  if (!enemy) {
    ReportKindWithoutEnemy(_parcelConfig);
    return nullptr;
  }
  UnitFactory* units = Units();
  return units ? units->CreateEnemyView(gameObject().scene(), enemy, _parcelConfig) : nullptr;
}

// Picks among the shown points in two passes: count them, then walk to the drawn one. Returns
// nullptr when none is shown.
hx::Transform* GameView::GetEnemySpawnPoint() const {
  // Spawn points of cities not on show are inactive with their city; enemies come only from
  // the current one's.
  auto shown = [](const hx::Ref<hx::Transform>& point) { return point && point->gameObject().activeInHierarchy(); };
  const int count = static_cast<int>(std::count_if(enemySpawnPoints.begin(), enemySpawnPoints.end(), shown));
  if (count == 0) return nullptr;
  int index = hx::Random::Range(0, count);
  // The index drops only on shown points, because && skips the decrement for the others. With A
  // hidden, B and C shown and 1 drawn, A is passed over, B lowers the index to 0 and C is
  // returned.
  for (const hx::Ref<hx::Transform>& point : enemySpawnPoints)
    if (shown(point) && index-- == 0) return point.Get();
  return nullptr;
}

}  // namespace hexpress
