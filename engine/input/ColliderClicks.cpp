// Presses and releases of each finger turned into clicks on 3D objects.
#include "engine/input/ColliderClicks.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"

namespace hx {

// Follows each finger from press to release through a fixed table of slots. OnInput fills a slot
// when a touch begins, with the object Pick finds under it, drops that object if a press through
// the interface becomes a drag, and frees the slot when the touch ends or is cancelled. An ended
// touch that finds the same object again goes on to Click.
ColliderClicks::ColliderClicks(Engine& engine) : engine_(&engine) { engine.AddSystem(this); }

ColliderClicks::~ColliderClicks() {
  if (engine_) engine_->RemoveSystem(this);
}

GameObject* ColliderClicks::Pick(Vec2 screenPoint) {
  Camera* camera = Camera::main();
  PhysicsWorld* world = PhysicsWorld::Get();
  if (!camera || !world) return nullptr;
  const Ray ray = camera->ScreenPointToRay(screenPoint);
  // The ray is as long as the depth between the clip planes: with planes at 1 and 101 it reaches
  // 100 units.
  auto hit = world->Raycast(ray.origin, ray.direction, camera->farClipPlane - camera->nearClipPlane);
  return hit && hit->collider ? &hit->collider->gameObject() : nullptr;
}

ColliderClicks::Press* ColliderClicks::Find(int fingerId) {
  for (Press& p : presses_)
    if (p.used && p.fingerId == fingerId) return &p;
  return nullptr;
}

void ColliderClicks::OnInput() {
  InputSystem* input = InputSystem::Get();
  if (!input) return;
  for (const Touch& touch : input->touches()) {
    Press* press = Find(touch.fingerId);
    if (touch.phase == TouchPhase::Began) {
      if (!press) {
        for (Press& p : presses_)
          if (!p.used) {
            press = &p;
            break;
          }
        // With all ten slots taken the finger gets none, so Find misses its later phases too and
        // they are skipped.
        if (!press) continue;  // more fingers than anyone has
      }
      const bool overUi = Input::PointerOverUi(touch.position);
      press->used = true;
      press->fingerId = touch.fingerId;
      press->throughUi = overUi && Input::TapPassesThroughUi(touch.position);
      press->position = touch.position;
      // A press the interface keeps still holds its slot, but without an object, so its release
      // clicks nothing.
      press->object = overUi && !press->throughUi ? nullptr : Pick(touch.position);
      continue;
    }
    if (!press) continue;
    // A press through the interface that became a drag belongs to the interface alone.
    if (press->throughUi && glm::length(touch.position - press->position) > tapSlop) press->object = nullptr;
    if (touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled) continue;
    // Read before the slot is cleared, and the slot is cleared before any callback runs.
    GameObject* pressed = press->object.Get();
    *press = Press{};
    if (touch.phase == TouchPhase::Ended && pressed && !pressed->destroying() && Pick(touch.position) == pressed)
      Click(*pressed);
  }
}

void ColliderClicks::Click(GameObject& object) {
  // Callbacks may add or remove components: call through a copy of the list.
  scratch_.clear();
  // A component added by a callback waits for the next click; one disabled by an earlier callback
  // is skipped by the check below.
  for (const auto& c : object.components()) scratch_.push_back(c.get());
  for (Component* c : scratch_)
    if (c->isActiveAndEnabled() && !c->destroying()) c->OnMouseUpAsButton();
}

}  // namespace hx
