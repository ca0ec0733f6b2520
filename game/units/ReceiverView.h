// ReceiverView: a unit that waits for parcels of its one kind. It keeps turning toward its
// target (the courier), and while the courier carries its kind it waves, walks in place and
// shows its off-screen radar icon. The courier delivers by walking into it. Policemen are
// receivers that also walk; they override the four steps declared here.
#pragma once

#include "game/units/UnitView.h"

namespace hexpress {

class ReceiverView : public UnitView {
  HX_TYPE(ReceiverView, UnitView)

 public:
  // What the receiver turns toward (and a policeman walks to).
  hx::Transform* Target() const { return _target.Get(); }
  void SetTarget(hx::Transform* _targ) {
    if (_target.Get() != _targ) _target = _targ;
  }

  void OnPlayerGetParcel(const ParcelConfig* parcelConfig);
  void OnPlayerLostParcel(const ParcelConfig* parcelConfig);
  // Turns gradually toward the target, about the vertical axis only.
  void LookAt();
  // Whether this receiver waits for the given kind.
  bool Accepts(const ParcelConfig* parcelConfig) const;

  // The receiver's own steps, in their slot order after the unit view's.
  virtual void SetTargetOnStart();
  virtual void ParcelMatch(bool _bool);
  virtual void PlayAnimation(bool _bool);
  void Update() override;  // the per-frame step

  void Start() override;

 protected:
  hx::Transform* CourierTransform() const;

  hx::Ref<hx::Transform> _target;
};

}  // namespace hexpress
