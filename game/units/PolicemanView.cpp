// PolicemanView: going out to the courier and back home.
#include "game/units/PolicemanView.h"

#include "engine/core/Time.h"

namespace hexpress {

void PolicemanView::SetTargetOnStart() { SetTarget(homeTarget.Get()); }

// A match sends him to the courier, and the end of it sends him home, by changing the target that
// Move() walks toward.
void PolicemanView::ParcelMatch(bool _bool) {
  ReceiverView::ParcelMatch(_bool);
  SetTarget(_bool ? CourierTransform() : homeTarget.Get());
}

void PolicemanView::PlayAnimation(bool _bool) {
  if (UnitAnimationControl* animation = Animation()) animation->SetIsWalking(_bool);
}

// Turning comes first, since Move() steps along the forward axis and not straight at the target.
void PolicemanView::Update() {
  LookAt();
  Move();
}

void PolicemanView::Move() {
  hx::Transform* target = _target.Get();
  if (!target) return;
  hx::Transform& self = transform();
  const hx::Vec3 position = self.position();
  // Within kStopDistance he stands still, at home as well as beside the courier.
  if (hx::math::Distance(target->position(), position) <= kStopDistance) return;
  self.SetPosition(position + self.forward() * model.GetSpeed() * hx::Time::DeltaTime());
}

}  // namespace hexpress
