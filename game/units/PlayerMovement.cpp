// PlayerMovement: the walk and the move to a new city's airport.
#include "game/units/PlayerMovement.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/ApplicationContext.h"
#include "game/core/Layers.h"
#include "game/units/PlayerView.h"

namespace hexpress {

void PlayerMovement::Start() {
  ApplicationContext* ctx = app();
  if (GameView* view = ctx ? ctx->view.Get() : nullptr) GetPlayerView(view->GetPlayerView());
  if (GameModel* gameModel = ctx ? ctx->model.Get() : nullptr)
    Listen(gameModel->currentCityModel.ON_CONFIG_CHANGED, &PlayerMovement::CurrentCityChenged);
}

// Sets the position outright, with no slide along walls, so the airport position itself has to be
// clear of solid things.
void PlayerMovement::CurrentCityChenged(CityModel& _cityModel) {
  transform().SetPosition(_cityModel.GetAirportPlayerPosition());
}

void PlayerMovement::MovePlayer() {
  Joystick* stick = joystick.Get();
  if (!stick || !stick->IsTouched) {
    ON_PLAYER_WALK.Raise(false);
    return;
  }
  ON_PLAYER_WALK.Raise(true);
  const float horizontal = stick->Horizontal;
  const float vertical = stick->Vertical;
  // Horizontal goes first, so the angle is measured from straight ahead: a push up (0, 1) gives 0
  // degrees, a push right (1, 0) gives 90.
  angleBody = std::atan2(horizontal, vertical) * 57.29578f;
  PlayerView* view = playerView.Get();
  if (hx::Transform* body = view ? view->GetBody() : nullptr) body->SetEulerAngles({0, angleBody, 0});
  hx::Transform& self = transform();
  // The axes are those of the courier's own object, not of the body turned above, so facing never
  // bends the walk. Normalizing drops the push's strength.
  const hx::Vec3 direction = hx::math::SafeNormalize(self.forward() * vertical + self.right() * horizontal);
  const float speed = view ? view->model.GetSpeed() : 0;
  const hx::Vec3 step = direction * hx::Time::DeltaTime() * speed;
  hx::PhysicsWorld* world = hx::PhysicsWorld::Get();
  if (!world || !(bodyRadius > 0)) {
    self.SetPosition(self.position() + step);
    return;
  }
  const hx::Vec3 lift{0, bodyHeight, 0};
  const hx::Vec3 from = self.position();
  // The sweep moves the sphere's centre, so the feet position is raised by bodyHeight going in and
  // lowered by it coming out.
  hx::Vec3 to = world->MoveAndSlide(from + lift, bodyRadius, step, 1u << layers::kSolid) - lift;
  to.y = from.y;  // the walk is level: a slanted surface does not lift the courier
  self.SetPosition(to);
}

}  // namespace hexpress
