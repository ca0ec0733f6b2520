// The calls game code makes on the running engine, in the shape a component engine's
// scripts know them: Instantiate, Destroy, Find, FindObjectOfType, scene loads.
#pragma once

#include <functional>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Record.h"

namespace hx {

// Free functions that forward to the running engine, so game code need not carry a scene or engine
// pointer. Creation and lookup go to the scene the engine holds at the moment of the call, while
// destruction goes to the scene that the object itself reports. Engine::Get() is dereferenced
// unchecked, so the engine must exist before any call that reaches it.
inline Scene& ActiveScene() { return Engine::Get()->scene(); }

inline GameObject* Instantiate(const GameObject& original) { return ActiveScene().Instantiate(original); }
inline GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays = false) {
  return ActiveScene().Instantiate(original, parent, worldPositionStays);
}
inline GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr) {
  return ActiveScene().Instantiate(original, position, rotation, parent);
}
// Templates: nullptr (logged by the caller's data) when the template is missing.
inline GameObject* Instantiate(const Template* t) { return t && t->root() ? Instantiate(*t->root()) : nullptr; }
// The null tests run left to right before the engine is touched, so a null template or one without
// a root yields nullptr even with no engine running.
inline GameObject* Instantiate(const Template* t, Transform* parent, bool worldPositionStays = false) {
  return t && t->root() ? Instantiate(*t->root(), parent, worldPositionStays) : nullptr;
}
inline GameObject* Instantiate(const Template* t, Vec3 position, Quat rotation, Transform* parent = nullptr) {
  return t && t->root() ? Instantiate(*t->root(), position, rotation, parent) : nullptr;
}

// Null is ignored, so a failed Find or Instantiate can be passed straight in.
inline void Destroy(GameObject* object, float delaySeconds = 0) {
  if (object) object->scene().Destroy(object, delaySeconds);
}
// Reaches the scene through the component's owner, so the component must still be attached to a
// live object.
inline void Destroy(Component* component, float delaySeconds = 0) {
  if (component) component->gameObject().scene().Destroy(component, delaySeconds);
}

inline GameObject* Find(std::string_view name) { return ActiveScene().Find(name); }
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  return ActiveScene().FindObjectOfType<T>(includeInactive);
}
// Results go through the caller's vector, which can be kept between calls.
template <class T>
void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) {
  ActiveScene().FindObjectsOfType<T>(out, includeInactive);
}

inline void LoadScene(const std::string& path) { Engine::Get()->LoadScene(path); }
inline void ReloadScene() { Engine::Get()->ReloadScene(); }
// The callback is taken by value and moved on, so a temporary lambda's captures are not copied
// here.
inline void ReloadScene(std::function<void()> betweenScenes) { Engine::Get()->ReloadScene(std::move(betweenScenes)); }

}  // namespace hx
