// ReceiverView: matching the carried kind, the radar icon, and the turn.
#include "game/units/ReceiverView.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/ApplicationContext.h"

namespace hexpress {

// Waits for the courier to pick up or lose a parcel and reacts only when its kind matches this
// unit's own. Start builds the body and a hidden radar icon, then listens to the game controller;
// a matching event goes on to the virtual ParcelMatch and PlayAnimation steps, while Update turns
// the unit toward its target independently of those events.
void ReceiverView::Start() {
  SetModel(model);
  InstantiateUIRadarIcon();
  ApplicationContext* ctx = app();
  if (GameController* controller = ctx ? ctx->controller.Get() : nullptr) {
    Listen(controller->ON_PLAYER_GET_PARCEL, &ReceiverView::OnPlayerGetParcel);
    Listen(controller->ON_PLAYER_LOST_PARCEL, &ReceiverView::OnPlayerLostParcel);
  }
  SetTargetOnStart();
}

bool ReceiverView::Accepts(const ParcelConfig* parcelConfig) const {
  return parcelConfig && parcelModel.Config() && parcelModel.GetID() == parcelConfig->ID;
}

void ReceiverView::OnPlayerGetParcel(const ParcelConfig* parcelConfig) {
  // The kind is tested here, before the virtual steps, so an override of them runs only for a
  // matching parcel.
  if (!Accepts(parcelConfig)) return;
  hx::Log("ReceiverView. OnPlayerGetParcel");
  ParcelMatch(true);
  PlayAnimation(true);
}

void ReceiverView::OnPlayerLostParcel(const ParcelConfig* parcelConfig) {
  if (!Accepts(parcelConfig)) return;
  hx::Log("ReceiverView. OnPlayerLostParcel");
  ParcelMatch(false);
  PlayAnimation(false);
}

hx::Transform* ReceiverView::CourierTransform() const {
  ApplicationContext* ctx = app();
  GameView* view = ctx ? ctx->view.Get() : nullptr;
  hx::GameObject* player = view ? view->player.Get() : nullptr;
  return player ? &player->transform() : nullptr;
}

// The courier is looked up once, at Start; if there is none yet, the target stays empty and LookAt
// does nothing until SetTarget is called.
void ReceiverView::SetTargetOnStart() { SetTarget(CourierTransform()); }

void ReceiverView::ParcelMatch(bool _bool) {
  RadarIconControl* icon = RadarIcon();
  if (hx::GameObject* vis = icon ? icon->GetGlobalVisNode() : nullptr) vis->SetActive(_bool);
}

void ReceiverView::PlayAnimation(bool _bool) {
  if (UnitAnimationControl* animation = Animation()) {
    animation->SetIsWalking(_bool);
    animation->SetIsWaving(_bool);
  }
}

void ReceiverView::Update() { LookAt(); }

void ReceiverView::LookAt() {
  hx::Transform* target = _target.Get();
  if (!target) return;
  hx::Transform& self = transform();
  const hx::Vec3 to = target->position() - self.position();
  const hx::Vec3 flat{to.x, 0, to.z};
  // Standing right on the target there is no direction to face; keep the current one.
  if (flat.x * flat.x + flat.z * flat.z < hx::math::kEpsilon) return;
  // The factor is the share of the remaining angle covered this frame: at 0.02 s and a rate of 10
  // it is 0.2, so a 90 degree gap closes by 18 degrees, and the turn slows as it nears the target.
  const float factor = hx::Time::DeltaTime() * model.GetRotationSpeed();
  self.SetRotation(hx::math::Slerp(self.rotation(), hx::math::LookRotation(flat, hx::math::kUp), factor));
}

}  // namespace hexpress
