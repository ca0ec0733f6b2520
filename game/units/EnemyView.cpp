// EnemyView: the chase, the retreat and death by trap.
#include "game/units/EnemyView.h"

#include "engine/core/Api.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/ApplicationContext.h"
#include "game/units/Tags.h"

namespace hexpress {

void EnemyView::Start() {
  ApplicationContext* ctx = app();
  // Dropped when the enemy is destroyed: a dead enemy takes no further part in parcel events.
  if (GameController* controller = ctx ? ctx->controller.Get() : nullptr) {
    Listen(controller->ON_PLAYER_GET_PARCEL, &EnemyView::OnPlayerGetParcel);
    Listen(controller->ON_PLAYER_LOST_PARCEL, &EnemyView::OnPlayerLostParcel);
  }
  SetWalkingAnimation(true);
  SetPosition();
  SetTargetPlayer();
}

namespace {
// Unordered: the order means nothing, and a crowd leaves in constant time each. An enemy
// deleted without callbacks (a scene torn down without them) leaves with its slots. The two
// lists are always changed together, so an enemy and its transform share their place: both
// fill a leaving one's place with their last entry.
hx::EnabledList<EnemyView>& EnabledEnemies() {
  static hx::EnabledList<EnemyView> list(hx::EnabledList<EnemyView>::Order::Unordered);
  return list;
}

hx::EnabledList<const hx::Transform>& EnabledEnemyBodies() {
  static hx::EnabledList<const hx::Transform> list(hx::EnabledList<const hx::Transform>::Order::Unordered);
  return list;
}
}  // namespace

const std::vector<EnemyView*>& EnemyView::Enabled() { return EnabledEnemies().items(); }
const std::vector<const hx::Transform*>& EnemyView::EnabledBodies() { return EnabledEnemyBodies().items(); }

void EnemyView::OnEnable() {
  EnabledEnemies().Add(this, _enabled);
  EnabledEnemyBodies().Add(&transform(), _enabledBody);
  _body = &transform();
  SetUpdateStep(&EnemyView::ChaseStep, &EnemyView::ChaseAhead);
}

void EnemyView::OnDisable() {
  EnabledEnemies().Remove(_enabled);
  EnabledEnemyBodies().Remove(_enabledBody);
}

void EnemyView::SetPosition() {
  ApplicationContext* ctx = app();
  GameView* view = ctx ? ctx->view.Get() : nullptr;
  if (hx::Transform* spawn = view ? view->GetEnemySpawnPoint() : nullptr) transform().SetPosition(spawn->position());
}

void EnemyView::SetTargetPlayer() {
  ApplicationContext* ctx = app();
  GameView* view = ctx ? ctx->view.Get() : nullptr;
  hx::GameObject* player = view ? view->player.Get() : nullptr;
  SetTarget(player ? &player->transform() : nullptr);
}

void EnemyView::SetTargetOther() {
  ApplicationContext* ctx = app();
  GameView* view = ctx ? ctx->view.Get() : nullptr;
  SetTarget(view ? view->GetEnemySpawnPoint() : nullptr);
}

void EnemyView::OnPlayerGetParcel(const ParcelConfig* _parcel) {
  if (_parcel && parcelModel.Config() && parcelModel.GetID() == _parcel->ID) SetTargetPlayer();
}

void EnemyView::OnPlayerLostParcel(const ParcelConfig* /*_parcel*/) { SetTargetOther(); }

void EnemyView::Update() { Chase(hx::Time::DeltaTime()); }

void EnemyView::ChaseStep(hx::Component& self) {
  auto& enemy = static_cast<EnemyView&>(self);
  enemy.Chase(hx::Time::DeltaTime(), *enemy._body);
}

void EnemyView::ChaseAhead(const hx::Component& self, hx::Component::AheadStage stage) {
  const auto& enemy = static_cast<const EnemyView&>(self);
  if (stage == hx::Component::kAskOwnLines) {
    __builtin_prefetch(&enemy._body);
    return;
  }
  if (enemy._body) enemy._body->Prefetch(true);
}

void EnemyView::Chase(float dt, hx::Transform& self) {
  hx::Transform* target = _target.Get();
  if (model.GetIsDead() || model.GetIsAttacking() || !target) return;
  const hx::Vec3 goal = target->position();
  hx::Vec3 position = self.position();
  if (hx::math::Distance(goal, position) <= kReachDistance) return;
  position += self.forward() * model.GetSpeed() * dt;
  const hx::Quat look = hx::math::LookRotation(goal - position, hx::math::kUp);
  const float factor = dt * model.GetRotationSpeed();
  self.SetPositionAndRotation(position, hx::math::Slerp(self.rotation(), look, factor));
}

// An enemy has no solid collider (only the trigger volume that finds traps), so a held
// dynamic body and a kinematic one behave alike: nothing is pushed, and positions are
// written. The kinematic one stays out of the physics broadphase, though; a crowd of held
// dynamic bodies on one spot (enemies called up together, or closing in on the courier)
// would cost a pair test for every two of them each step.
void EnemyView::AddRigidBody() {
  UnitView::AddRigidBody();
  if (auto* body = GetComponent<hx::Rigidbody>()) body->SetIsKinematic(true);
}

void EnemyView::OnDied(UnitModel& /*unitModel*/) { hx::Destroy(&gameObject(), kDeathDelay); }

void EnemyView::OnTriggerEnter(hx::Collider& other) { HandleContact(other.gameObject()); }

void EnemyView::HandleContact(hx::GameObject& other) {
  if (other.CompareTag(tags::kTrap)) model.SetHealth(0);
}

}  // namespace hexpress
