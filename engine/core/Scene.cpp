// Scene lifecycle: batches, activation, the per-frame lists and deferred destruction.
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace hx {

namespace {
constexpr size_t kUpdateLookAhead = 8;  // measured best of 4, 8 and 16 at 10,000 enemies
}  // namespace

Scene::Scene(bool dormant) : dormant_(dormant) {}

Scene::~Scene() {
  // Objects still here are deleted without callbacks: the engine calls DestroyAll first
  // whenever callbacks are due.
  for (auto& o : objects_) o->destroyPending_ = true;
  roots_.clear();
  objects_.clear();
}

GameObject* Scene::NewObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject* go = objects_.back().get();
  go->ownerIndex_ = objects_.size() - 1;
  if (parent && &parent->gameObject().scene() == this) {
    go->transform_->parent_ = parent;
    parent->children_.push_back(go->transform_);
    go->activeInHierarchy_ = parent->gameObject().activeInHierarchy();
    go->layer_ = parent->gameObject().layer();
  } else {
    roots_.push_back(go);
  }
  return go;
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) { return NewObject(std::move(name), parent); }

size_t Scene::BeginBatch() {
  ++batchDepth_;
  return batch_.size();
}

// Only the outermost batch wakes: an Instantiate inside another placement call is woken by
// that call, once everything is in place.
void Scene::EndBatch(size_t start) {
  if (batchDepth_ > 0) --batchDepth_;
  if (batchDepth_ > 0) return;
  if (start > batch_.size()) start = batch_.size();
  std::vector<Component*> woken(batch_.begin() + static_cast<std::ptrdiff_t>(start), batch_.end());
  batch_.resize(start);
  WakeAndEnable(woken);
}

void Scene::OnComponentAttached(Component* c) {
  if (dormant_) return;
  if (batchDepth_ > 0) {
    batch_.push_back(c);
    return;
  }
  std::vector<Component*> one{c};
  WakeAndEnable(one);
}

// Every Awake of the list runs before any OnEnable of it. A component whose object is
// inactive stays asleep until its object is activated.
void Scene::WakeAndEnable(const std::vector<Component*>& components) {
  std::vector<Handle> handles;
  handles.reserve(components.size());
  for (Component* c : components) handles.push_back(c->GetHandle());
  for (Handle h : handles) {
    auto* c = static_cast<Component*>(Object::Resolve(h));
    if (!c || c->awake_ || c->destroyPending_ || !c->gameObject_->activeInHierarchy()) continue;
    c->awake_ = true;
    c->holdEnable_ = true;
    c->Awake();
  }
  for (Handle h : handles) {
    auto* c = static_cast<Component*>(Object::Resolve(h));
    if (!c || !c->holdEnable_) continue;
    c->holdEnable_ = false;
    c->RefreshEnableState();
  }
}

Scene::ActivationScratch& Scene::BeginActivation() {
  if (activationDepth_ == activationScratch_.size())
    activationScratch_.push_back(std::make_unique<ActivationScratch>());
  ActivationScratch& s = *activationScratch_[activationDepth_++];
  s.changed.clear();
  s.waking.clear();
  s.refresh.clear();
  return s;
}

void Scene::EndActivation() { --activationDepth_; }

// Uses the scratch lists of the activation in progress (callbacks may activate more, each
// one level deeper), so toggling objects every frame allocates nothing.
void Scene::OnActivationChanged(ActivationScratch& scratch) {
  const std::vector<GameObject*>& changed = scratch.changed;
  if (dormant_ || changed.empty()) return;
  std::vector<Component*>& waking = scratch.waking;
  std::vector<Handle>& refresh = scratch.refresh;
  for (GameObject* go : changed)
    for (auto& c : go->components_) {
      if (go->activeInHierarchy() && !c->awake_) waking.push_back(c.get());
      else refresh.push_back(c->GetHandle());
    }
  for (Handle h : refresh)
    if (auto* c = static_cast<Component*>(Object::Resolve(h))) c->RefreshEnableState();
  if (waking.empty()) return;
  // Activated while a batch is open (a scene file turning on a template's inactive root):
  // these wake with the batch, so its every Awake still comes before any OnEnable.
  if (batchDepth_ > 0) batch_.insert(batch_.end(), waking.begin(), waking.end());
  else WakeAndEnable(waking);
}

void Scene::HoldParts(std::unique_ptr<HeldParts> parts, const std::vector<GameObject*>& heldRoots) {
  if (heldRoots.empty()) return;
  heldParts_ = std::move(parts);
  for (GameObject* root : heldRoots) {
    root->held_ = true;
    root->SetActive(false);
  }
}

void Scene::BuildHeldParts(size_t objects) {
  if (heldParts_ && !heldParts_->Continue(objects)) heldParts_.reset();
}

void Scene::BuildAllHeldParts() { BuildHeldParts(static_cast<size_t>(-1)); }

void Scene::FinishHeld(GameObject& root) {
  if (heldParts_) heldParts_->Finish(root);
  root.held_ = false;  // also when there is nothing left to build it from
}

void Scene::OnHeldPartBuilt(GameObject& root) {
  root.held_ = false;
  heldPartBuilt.Raise(root);
}

void Scene::OnParentChanged(GameObject& object) {
  auto it = std::find(roots_.begin(), roots_.end(), &object);
  bool isRoot = object.transform_->parent() == nullptr;
  if (isRoot && it == roots_.end()) roots_.push_back(&object);
  if (!isRoot && it != roots_.end()) roots_.erase(it);
}

void Scene::CallList::Add(Component* c, int32_t Component::*slot, bool isPaused) {
  c->*slot = static_cast<int32_t>(items.size());
  items.push_back(c);
  skip.push_back(static_cast<uint8_t>((isPaused ? kPaused : 0) | (c->started_ ? 0 : kWaiting)));
}

void Scene::CallList::Remove(Component* c, int32_t Component::*slot) {
  if (c->*slot < 0) return;
  items[static_cast<size_t>(c->*slot)] = nullptr;
  skip[static_cast<size_t>(c->*slot)] = kHole;
  c->*slot = -1;
  ++holes;
}

void Scene::CallList::Mark(const Component* c, int32_t Component::*slot, uint8_t bit, bool on) {
  if (c->*slot < 0) return;
  uint8_t& s = skip[static_cast<size_t>(c->*slot)];
  s = static_cast<uint8_t>(on ? (s | bit) : (s & ~bit));
}

void Scene::CallList::Compact(int32_t Component::*slot) {
  if (holes == 0 || holes * 4 <= items.size()) return;
  size_t w = 0;
  for (size_t i = 0; i < items.size(); ++i)
    if (Component* c = items[i]) {
      c->*slot = static_cast<int32_t>(w);
      skip[w] = skip[i];
      items[w++] = c;
    }
  items.resize(w);
  skip.resize(w);
  holes = 0;
}

void Scene::CallList::Clear() {
  items.clear();
  skip.clear();
  holes = 0;
}

void Scene::AddActive(Component* c) {
  if (!c->noUpdate_) updating_.Add(c, &Component::updateIndex_, c->updatePaused_);
  if (!c->noFixedUpdate_) fixedUpdating_.Add(c, &Component::fixedIndex_, false);
}

void Scene::PauseUpdate(Component* c, bool paused) {
  updating_.Mark(c, &Component::updateIndex_, CallList::kPaused, paused);
}

namespace {
// The steps in use, process-wide (a step is a function of the game's code, not of a scene):
// an entry's byte holds 1 + the index of its step here. A step with another look-ahead is
// another step.
constexpr size_t kMaxSteps = 31;  // the five bits of an entry's byte above its pass flags
Component::UpdateStep gSteps[kMaxSteps];
Component::AheadStep gAheads[kMaxSteps];
size_t gStepCount = 0;

// 0 when the step is null or there is no room left for another.
uint8_t StepCode(Component::UpdateStep step, Component::AheadStep ahead) {
  if (!step) return 0;
  for (size_t i = 0; i < gStepCount; ++i)
    if (gSteps[i] == step && gAheads[i] == ahead) return static_cast<uint8_t>(i + 1);
  if (gStepCount == kMaxSteps) {
    LogError("SetUpdateStep: too many distinct steps in use; the component keeps its Update");
    return 0;
  }
  gSteps[gStepCount] = step;
  gAheads[gStepCount] = ahead;
  return static_cast<uint8_t>(++gStepCount);
}
}  // namespace

void Scene::SetUpdateStep(Component* c, Component::UpdateStep step, Component::AheadStep ahead) {
  static_assert((kMaxSteps << CallList::kStepShift) <= 0xFF && (CallList::kPass >> CallList::kStepShift) == 0);
  if (c->updateIndex_ < 0) return;
  uint8_t& s = updating_.skip[static_cast<size_t>(c->updateIndex_)];
  s = static_cast<uint8_t>((s & CallList::kPass) | (StepCode(step, ahead) << CallList::kStepShift));
}

void Scene::RemoveActive(Component* c) {
  updating_.Remove(c, &Component::updateIndex_);
  fixedUpdating_.Remove(c, &Component::fixedIndex_);
}

void Scene::LeaveUpdate(Component* c) { updating_.Remove(c, &Component::updateIndex_); }
void Scene::LeaveFixedUpdate(Component* c) { fixedUpdating_.Remove(c, &Component::fixedIndex_); }

void Scene::QueueStart(Component* c) {
  if (c->startQueued_) return;
  c->startQueued_ = true;
  pendingStart_.push_back(c->GetHandle());
}

void Scene::RunStarts() {
  if (pendingStart_.empty()) return;
  startScratch_.swap(pendingStart_);
  const uint64_t frame = Time::FrameCount();
  for (Handle h : startScratch_) {
    auto* c = static_cast<Component*>(Object::Resolve(h));
    if (!c || c->started_) continue;
    if (!c->enableCalled_) {
      c->startQueued_ = false;  // queued again when it is next enabled
      continue;
    }
    if (c->enabledFrame_ >= frame) {
      pendingStart_.push_back(h);  // created this frame: starts on the next one
      continue;
    }
    c->started_ = true;
    c->startQueued_ = false;
    updating_.Mark(c, &Component::updateIndex_, CallList::kWaiting, false);
    fixedUpdating_.Mark(c, &Component::fixedIndex_, CallList::kWaiting, false);
    c->Start();
  }
  startScratch_.clear();
}

// The base class's Update and FixedUpdate take their component off the list the first time
// they run (it does not override the call). A component a call disables or destroys has
// left the list by then: its byte says so when the walk gets there.
void Scene::RunFixedUpdate() {
  std::vector<Component*>& items = fixedUpdating_.items;
  std::vector<uint8_t>& skip = fixedUpdating_.skip;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i + kUpdateLookAhead < items.size() && !skip[i + kUpdateLookAhead])
      __builtin_prefetch(items[i + kUpdateLookAhead]);
    if (!skip[i]) items[i]->FixedUpdate();
  }
}

void Scene::RunUpdate() {
  std::vector<Component*>& items = updating_.items;
  std::vector<uint8_t>& skip = updating_.skip;
  constexpr size_t kFar = kUpdateLookAhead, kNear = kUpdateLookAhead / 2;
  // The look-ahead of the entry whose byte is `s`: none for one passed, one called through
  // its Update, or a step without one.
  auto aheadOf = [](uint8_t s) -> Component::AheadStep {
    const uint8_t step = s >> CallList::kStepShift;
    return (s & CallList::kPass) || !step ? nullptr : gAheads[step - 1];
  };
  for (size_t i = 0; i < items.size(); ++i) {
    // A crowd's components lie far apart in memory, and the first read of each (its
    // vtable) is a cache miss the loop would stand waiting for; asking early for the one a
    // few places ahead lets those misses overlap. One the walk passes is not asked for, nor
    // one called through its step (which need not read that line at all); a step's
    // look-ahead asks for its own lines, and half as many places ahead, once they are
    // there, for what they point at. (An Update may enable more components, which join at
    // the end: the size is read afresh.)
    const size_t n = items.size();
    if (i + kFar < n) {
      const uint8_t s = skip[i + kFar];
      if (!s) __builtin_prefetch(items[i + kFar]);
      else if (const Component::AheadStep ahead = aheadOf(s)) ahead(*items[i + kFar], Component::kAskOwnLines);
    }
    if (i + kNear < n)
      if (const Component::AheadStep ahead = aheadOf(skip[i + kNear]))
        ahead(*items[i + kNear], Component::kAskPointees);
    const uint8_t s = skip[i];
    if (s & CallList::kPass) continue;
    if (const uint8_t step = s >> CallList::kStepShift) gSteps[step - 1](*items[i]);
    else items[i]->Update();
  }
  updating_.Compact(&Component::updateIndex_);
  fixedUpdating_.Compact(&Component::fixedIndex_);
}

void Scene::Destroy(GameObject* object, float delaySeconds) {
  if (!object || object->destroyPending_) return;
  pendingDestroy_.push_back({object->GetHandle(), Time::Since() + std::max(0.0f, delaySeconds), false});
}

void Scene::Destroy(Component* component, float delaySeconds) {
  if (!component || component->destroyPending_) return;
  if (dynamic_cast<Transform*>(component)) {
    LogError("Destroy: a Transform cannot be destroyed on its own; destroy its object");
    return;
  }
  pendingDestroy_.push_back({component->GetHandle(), Time::Since() + std::max(0.0f, delaySeconds), true});
}

bool Scene::ProcessDestructions() {
  bool any = false;
  // Destruction callbacks may destroy more: keep going until nothing due is left.
  for (int round = 0; round < 64 && !pendingDestroy_.empty(); ++round) {
    const double now = Time::Since();
    destroyScratch_.clear();
    bool found = false;
    for (const PendingDestroy& p : pendingDestroy_) {
      if (p.due <= now) {
        destroyScratch_.push_back(p);
        found = true;
      }
    }
    if (!found) break;
    pendingDestroy_.erase(std::remove_if(pendingDestroy_.begin(), pendingDestroy_.end(),
                                         [now](const PendingDestroy& p) { return p.due <= now; }),
                          pendingDestroy_.end());
    for (const PendingDestroy& p : destroyScratch_) {
      Object* o = Object::Resolve(p.target);
      if (!o) continue;
      any = true;
      if (p.component) DestroyComponentNow(static_cast<Component*>(o));
      else DestroyNow(static_cast<GameObject*>(o));
    }
  }
  return any;
}

namespace {
void CollectSubtree(GameObject& go, std::vector<GameObject*>& out) {
  out.push_back(&go);
  for (Transform* c : go.transform().children()) CollectSubtree(c->gameObject(), out);
}
}  // namespace

void Scene::DestroyComponentNow(Component* c) {
  if (c->destroyPending_) return;
  c->destroyPending_ = true;
  c->RefreshEnableState();
  c->DropConnections();
  if (c->awake_) c->OnDestroy();
  RoutineRunner::Get().StopAll(*c);
  auto& list = c->gameObject_->components_;
  auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
  if (it != list.end()) list.erase(it);
}

void Scene::DestroyNow(GameObject* object) {
  if (object->destroyPending_) return;
  RunDestroyCallbacks(object);
  if (Object::Resolve(object->GetHandle())) Delete(object);
}

// OnDisable for the whole subtree first, then OnDestroy, as the objects go together.
void Scene::RunDestroyCallbacks(GameObject* object) {
  std::vector<GameObject*> subtree;
  CollectSubtree(*object, subtree);
  std::vector<Handle> handles;
  for (GameObject* go : subtree) {
    go->destroyPending_ = true;
    for (auto& c : go->components_) handles.push_back(c->GetHandle());
  }
  for (Handle h : handles)
    if (auto* c = static_cast<Component*>(Object::Resolve(h))) {
      c->destroyPending_ = true;
      c->RefreshEnableState();
    }
  for (Handle h : handles)
    if (auto* c = static_cast<Component*>(Object::Resolve(h))) {
      c->DropConnections();
      if (c->awake_) c->OnDestroy();
      RoutineRunner::Get().StopAll(*c);
    }
}

// Unlinks and deletes an object and everything below it.
void Scene::Delete(GameObject* object) {
  std::vector<GameObject*> subtree;
  CollectSubtree(*object, subtree);
  object->transform_->DetachFromParent();
  auto r = std::find(roots_.begin(), roots_.end(), object);
  if (r != roots_.end()) roots_.erase(r);
  for (GameObject* go : subtree)
    for (auto& c : go->components_) RemoveActive(c.get());
  // Children first, so no transform outlives its parent's child list. The owning list has
  // no order of its own (scene order is the root list), so a swap keeps deletion O(1).
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    size_t i = (*it)->ownerIndex_;
    if (i != objects_.size() - 1) {
      std::swap(objects_[i], objects_.back());
      objects_[i]->ownerIndex_ = i;
    }
    objects_.pop_back();
  }
}

void Scene::DestroyAll() {
  pendingDestroy_.clear();
  std::vector<Handle> roots;
  for (GameObject* r : roots_) roots.push_back(r->GetHandle());
  for (Handle h : roots)
    if (auto* go = static_cast<GameObject*>(Object::Resolve(h))) RunDestroyCallbacks(go);
  // Everything goes at once; objects created by destruction callbacks go too, without
  // further callbacks.
  for (auto& o : objects_) o->destroyPending_ = true;
  roots_.clear();
  objects_.clear();
  updating_.Clear();
  fixedUpdating_.Clear();
  pendingStart_.clear();
  heldParts_.reset();
}

GameObject* Scene::Find(std::string_view name) const {
  GameObject* found = nullptr;
  for (GameObject* root : roots_)
    if (Visit(*root, false, [&](const GameObject& o) {
          if (o.name() != name) return false;
          found = const_cast<GameObject*>(&o);
          return true;
        }))
      break;
  return found;
}

GameObject* Scene::CloneTree(const GameObject& src, Transform* parent, std::unordered_map<uint32_t, Handle>& map,
                             std::vector<std::pair<Component*, const Component*>>& pairs) {
  GameObject* go = NewObject(src.name_, parent);
  go->tag_ = src.tag_;
  go->ownLayer_ = src.ownLayer_;
  if (src.ownLayer_ >= 0) go->layer_ = src.ownLayer_;
  go->activeSelf_ = src.activeSelf_;
  go->activeInHierarchy_ = src.activeSelf_ && (!parent || parent->gameObject().activeInHierarchy());
  Transform& t = *go->transform_;
  t.localPosition_ = src.transform_->localPosition_;
  t.localRotation_ = src.transform_->localRotation_;
  t.localScale_ = src.transform_->localScale_;
  t.MarkDirty();
  map[src.GetHandle().index] = go->GetHandle();
  map[src.transform_->GetHandle().index] = t.GetHandle();
  for (const auto& c : src.components_) {
    if (c.get() == src.transform_ || c->destroyPending_) continue;
    const TypeInfo& type = c->GetType();
    if (!type.createComponent) continue;
    std::unique_ptr<Component> copy = type.createComponent();
    copy->enabled_ = c->enabled_;
    Component* added = copy.get();
    map[c->GetHandle().index] = added->GetHandle();
    pairs.emplace_back(added, c.get());
    go->Attach(std::move(copy));
  }
  for (Transform* child : src.transform_->children_) CloneTree(child->gameObject(), &t, map, pairs);
  return go;
}

GameObject* Scene::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
  size_t batch = BeginBatch();
  std::unordered_map<uint32_t, Handle> map;
  std::vector<std::pair<Component*, const Component*>> pairs;
  // References are remapped by slot index; a stale handle that shares an index with an
  // original resolves to nothing and is left alone.
  GameObject* go = CloneTree(original, parent, map, pairs);
  for (auto& [copy, src] : pairs) {
    const TypeInfo& type = copy->GetType();
    CopyFields(type, type.ownerOfComponent(copy), type.ownerOfComponent(const_cast<Component*>(src)));
  }
  for (auto& [copy, src] : pairs) {
    const TypeInfo& type = copy->GetType();
    ForEachRef(type, type.ownerOfComponent(copy), [&](RefBase& ref) {
      auto it = map.find(ref.handle.index);
      if (it == map.end()) return;
      if (ref.GetObject()) ref.handle = it->second;
    });
  }
  if (worldPositionStays && parent) {
    const Transform& ot = original.transform();
    go->transform_->SetRotation(ot.rotation());
    go->transform_->SetPosition(ot.position());
  }
  EndBatch(batch);
  return go;
}

GameObject* Scene::Instantiate(const GameObject& original) { return Instantiate(original, nullptr, false); }

GameObject* Scene::Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
  // Place before waking, so Awake already sees the final pose.
  size_t batch = BeginBatch();
  GameObject* go = Instantiate(original, parent, false);
  go->transform_->SetPositionAndRotation(position, rotation);
  EndBatch(batch);
  return go;
}

}  // namespace hx
