// Presses and releases of the primary pointer turned into clicks on 3D objects.
#include "engine/input/ColliderClicks.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"

namespace hx {

ColliderClicks::ColliderClicks(Engine& engine) : engine_(&engine) { engine.AddSystem(this); }

ColliderClicks::~ColliderClicks() {
  if (engine_) engine_->RemoveSystem(this);
}

GameObject* ColliderClicks::Pick(Vec2 screenPoint) {
  Camera* camera = Camera::main();
  PhysicsWorld* world = PhysicsWorld::Get();
  if (!camera || !world) return nullptr;
  const Ray ray = camera->ScreenPointToRay(screenPoint);
  auto hit = world->Raycast(ray.origin, ray.direction, camera->farClipPlane - camera->nearClipPlane);
  return hit && hit->collider ? &hit->collider->gameObject() : nullptr;
}

void ColliderClicks::OnInput() {
  InputSystem* input = InputSystem::Current();
  const Touch* primary = input ? input->FindTouch(0) : nullptr;
  if (!primary) return;
  if (primary->phase == TouchPhase::Began) {
    pressed_ = Input::PointerOverUi(primary->position) ? nullptr : Pick(primary->position);
    return;
  }
  if (primary->phase == TouchPhase::Canceled) pressed_ = nullptr;
  if (primary->phase != TouchPhase::Ended) return;
  GameObject* pressed = pressed_.Get();
  pressed_ = nullptr;
  if (!pressed || pressed->destroying() || Pick(primary->position) != pressed) return;
  // Callbacks may add or remove components: call through a copy of the list.
  scratch_.clear();
  for (const auto& c : pressed->components()) scratch_.push_back(c.get());
  for (Component* c : scratch_)
    if (c->isActiveAndEnabled() && !c->destroying()) c->OnMouseUpAsButton();
}

}  // namespace hx
