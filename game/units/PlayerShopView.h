// PlayerShopView: a courier shown as an item of the equipment shop. It stands on a
// carousel slot rather than in the city, so it has no physics body; a trigger box lets the
// shop's centre detector find the courier in the middle of the carousel. The figure faces
// the viewer.
#pragma once

#include "game/units/UnitView.h"

namespace hexpress {

class PlayerShopView : public UnitView {
  HX_TYPE(PlayerShopView, UnitView)

 public:
  void AddRigidBody() override {}
  void AddCollider() override;
  // The figure turns its face to the shop's camera, which looks along the slot's forward.
  void SetRotation() override;
  void Start() override;
};

}  // namespace hexpress
