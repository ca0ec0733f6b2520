// The bot's way round the solid world: its stick walks straight lines, so it aims at the
// next waypoint of a way found on the walk grid of the city on show, read again whenever
// another city is shown or the scene was reloaded.
#include "engine/core/Api.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/bot/Bot.h"
#include "game/city/CityBounds.h"
#include "game/core/ApplicationContext.h"
#include "game/core/Layers.h"
#include "game/units/PlayerMovement.h"
#include "game/units/PlayerView.h"

namespace hexpress {

namespace {
constexpr float kWalkCell = 0.3f;
}

hx::Vec3 Bot::WayTo(hx::Vec3 to) {
  const hx::Vec3 from = courier_->transform().position();
  auto* ctx = ApplicationContext::In(hx::ActiveScene());
  const GameModel* model = ctx ? ctx->model.Get() : nullptr;
  const std::string* city = model ? &model->currentCityModel.GetID() : nullptr;
  hx::PhysicsWorld* world = hx::PhysicsWorld::Get();
  auto* bounds = courier_->GetComponent<CityBounds>();
  auto* movement = courier_->GetComponent<PlayerMovement>();
  if (!city || !world || !bounds || !movement) return to;
  if (!walkBounds_ || walkBounds_.Get() != bounds || walkCity_ != *city) {
    walkGrid_.Build(*world, bounds->min, bounds->max, kWalkCell,
                    {movement->bodyRadius, movement->bodyHeight, 1u << layers::kSolid});
    walkBounds_ = bounds;
    walkCity_ = *city;
  }
  return walkGrid_.Waypoint(from, to);
}

}  // namespace hexpress
