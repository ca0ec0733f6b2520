// EnemyView: a unit called up by a pickup, tied to the parcel kind that called it. While
// the courier carries that kind it walks after the courier; when the parcel is gone it walks
// off to a random spawn point, and it comes back whenever the courier takes that kind again.
// Only a body tagged "Trap" kills it; a dead enemy stands still and vanishes two seconds
// later. It does the courier no harm of its own.
#pragma once

#include <vector>

#include "engine/core/EnabledList.h"
#include "game/units/UnitView.h"

namespace hx {
class Collider;
}

namespace hexpress {

class EnemyView final : public UnitView {
  HX_TYPE(EnemyView, UnitView)

 public:
  static constexpr float kReachDistance = 1;
  static constexpr float kDeathDelay = 2;

  hx::Transform* Target() const { return _target.Get(); }
  void SetTarget(hx::Transform* target) {
    if (_target.Get() != target) _target = target;
  }

  void SetPosition();
  void SetTargetPlayer();
  void SetTargetOther();
  void OnPlayerGetParcel(const ParcelConfig* _parcel);
  void OnPlayerLostParcel(const ParcelConfig* _parcel);
  // Alive and walking after `courier`.
  bool IsChasing(const hx::Transform& courier) const { return !model.GetIsDead() && _target.Get() == &courier; }
  // The enemies enabled now, in no particular order: the courier's weapon asks which are near.
  static const std::vector<EnemyView*>& Enabled();
  // Their transforms, entry for entry (EnabledBodies()[i] is Enabled()[i]'s): a scan of the
  // crowd reads positions from here, not through each enemy.
  static const std::vector<const hx::Transform*>& EnabledBodies();
  // One chase step: move along the own forward axis, then turn toward the target.
  void Chase(float dt) { Chase(dt, transform()); }

  void OnDied(UnitModel& unitModel) override;
  // The unit's physics body, made kinematic: see the definition.
  void AddRigidBody() override;

  void OnTriggerEnter(hx::Collider& other) override;
  // A contact with another object: a trap kills.
  void HandleContact(hx::GameObject& other);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // The frame's call (SetUpdateStep): a crowd's chase reads of each enemy only the line
  // below (with the model's end before it), not the component's first one.
  static void ChaseStep(hx::Component& self);
  // Its look-ahead: the line below, then the body's pose the chase reads and writes.
  static void ChaseAhead(const hx::Component& self, hx::Component::AheadStage stage);
  void Chase(float dt, hx::Transform& self);

  hx::Ref<hx::Transform> _target;  // first: beside the model's death and record, read with it each frame
  hx::Transform* _body = nullptr;  // transform(), kept here beside the rest for the same reason
  hx::EnabledList<EnemyView>::Slot _enabled;
  hx::EnabledList<const hx::Transform>::Slot _enabledBody;  // joins and leaves with _enabled
};

}  // namespace hexpress
