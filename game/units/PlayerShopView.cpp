// PlayerShopView: the trigger box, the figure turned to the viewer and the shop pose.
#include "game/units/PlayerShopView.h"

#include "engine/physics/BoxCollider.h"

namespace hexpress {

void PlayerShopView::AddCollider() {
  auto* box = gameObject().AddComponent<hx::BoxCollider>();
  box->SetIsTrigger(true);
  box->SetCenter({0, 0.5f, 0});
}

void PlayerShopView::SetRotation() {
  if (hx::GameObject* skin = skinUnit.Get()) skin->transform().SetLocalEulerAngles({0, 180, 0});
}

void PlayerShopView::Start() {
  if (UnitAnimationControl* animation = Animation()) animation->SetIsInShop(true);
}

}  // namespace hexpress
