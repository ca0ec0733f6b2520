// PolicemanView: a receiver that stands at a home point and, while the courier carries its
// kind, walks out to meet the courier; when the parcel is gone it walks back home. It walks
// along its own forward axis while turning, so it goes in a curve, and stops within
// arm's reach of wherever it is heading.
#pragma once

#include "game/units/ReceiverView.h"

namespace hexpress {

class PolicemanView : public ReceiverView {
  HX_TYPE(PolicemanView, ReceiverView)

 public:
  hx::Ref<hx::Transform> homeTarget;

  static constexpr float kStopDistance = 2;

  void Move();

  void SetTargetOnStart() override;
  void ParcelMatch(bool _bool) override;
  void PlayAnimation(bool _bool) override;
  void Update() override;

  static void Describe(auto& t) {
    ReceiverView::Describe(t);
    t.Field("homeTarget", &PolicemanView::homeTarget);
  }
};

}  // namespace hexpress
