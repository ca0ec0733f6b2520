// GameObject bookkeeping: attaching components, activation through the hierarchy.
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Layers.h"
#include "engine/core/Scene.h"

namespace hx {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
  // Built by hand instead of through Attach, which copies transform_ and so needs it set already.
  // The transform is its own transform_, comes first in components_, and is not announced through
  // OnComponentAttached.
  auto t = std::make_unique<Transform>();
  t->gameObject_ = this;
  t->transform_ = t.get();
  transform_ = t.get();
  components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

Component* GameObject::Attach(std::unique_ptr<Component> component) {
  if (!component) return nullptr;
  // Both back pointers are set before the scene hears of the component, since RefreshEnableState
  // does nothing without gameObject_.
  component->gameObject_ = this;
  component->transform_ = transform_;
  Component* c = component.get();
  components_.push_back(std::move(component));
  scene_->OnComponentAttached(c);
  return c;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  if (!type.createComponent) return nullptr;
  return Attach(type.createComponent());
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
  for (const auto& c : components_)
    if (!c->destroying() && c->GetType().IsA(type)) return c.get();
  return nullptr;
}

size_t GameObject::RootIndex() const {
  const auto& roots = scene_->roots();
  // For an object that is not a root, find reaches the end and the result is roots().size().
  return static_cast<size_t>(std::find(roots.begin(), roots.end(), this) - roots.begin());
}

// Sets this object's flag before visiting children, because each child reads its parent's. Parents
// therefore precede children in `changed`; a child with activeSelf_ false under a parent being
// switched on is not listed.
void GameObject::RefreshActiveInHierarchy(std::vector<GameObject*>& changed) {
  Transform* p = transform_->parent();
  bool now = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    changed.push_back(this);
  }
  for (Transform* c : transform_->children()) c->gameObject().RefreshActiveInHierarchy(changed);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Runs while activeSelf_ is still false, ahead of the walk that collects the changes.
  if (active && held_) scene_->FinishHeld(*this);
  activeSelf_ = active;
  Scene::ActivationScratch& scratch = scene_->BeginActivation();
  RefreshActiveInHierarchy(scratch.changed);
  // The scene gets the list only once the flags of the whole subtree are final.
  scene_->OnActivationChanged(scratch);
  scene_->EndActivation();
}

void GameObject::SetLayer(int layer) {
  // An out-of-range layer is stored as -1, meaning inherit from the parent, or take
  // Layers::kDefault at a root.
  ownLayer_ = layer >= 0 && layer < Layers::kCount ? layer : -1;
  RefreshLayer();
}

void GameObject::RefreshLayer() {
  const Transform* p = transform_->parent();
  const int now = ownLayer_ >= 0 ? ownLayer_ : p ? p->gameObject().layer_ : Layers::kDefault;
  // Inheriting children already hold this value, so an unchanged layer ends the walk; children
  // with their own layer shield their subtrees.
  if (now == layer_) return;
  layer_ = now;
  for (Transform* c : transform_->children())
    if (c->gameObject().ownLayer_ < 0) c->gameObject().RefreshLayer();
}

void GameObject::OnParentChanged() {
  // The layer is settled before the scene is told of the move. Under an inactive parent the object
  // then turns inactive in the hierarchy while activeSelf_ stays true.
  RefreshLayer();
  scene_->OnParentChanged(*this);
  Scene::ActivationScratch& scratch = scene_->BeginActivation();
  RefreshActiveInHierarchy(scratch.changed);
  scene_->OnActivationChanged(scratch);
  scene_->EndActivation();
}

}  // namespace hx
