// Scene: owns the scene objects and runs their lifecycle. Creation happens in batches (a
// scene load, one Instantiate) so that every Awake of a batch runs before any OnEnable of
// it; destruction is queued and takes effect at the end of the frame. A dormant scene only
// holds objects (templates): its components are never woken.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeldParts.h"

namespace hx {

class Scene {
 public:
  explicit Scene(bool dormant = false);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  bool dormant() const { return dormant_; }
  const std::string& path() const { return path_; }
  void SetPath(std::string path) { path_ = std::move(path); }

  // A new empty object (a Transform only); inside a batch it is woken with the batch.
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);

  // Objects and components created between Begin and End are woken together at End.
  size_t BeginBatch();
  void EndBatch(size_t batch);

  // Deep copies of an object tree (from this scene or a dormant one): as a root at the
  // original's pose, as a child (keeping the original's local pose, or its world pose),
  // or at a world position and rotation.
  GameObject* Instantiate(const GameObject& original);
  GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays = false);
  GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr);

  void Destroy(GameObject* object, float delaySeconds = 0);
  void Destroy(Component* component, float delaySeconds = 0);

  // Active objects only, in scene order (roots in order, each depth first).
  GameObject* Find(std::string_view name) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;

  // Parts of the scene file its loader left for later (HeldParts.h): the loader hands them
  // over with the objects whose children are held, which wait inactive.
  void HoldParts(std::unique_ptr<HeldParts> parts, const std::vector<GameObject*>& heldRoots);
  bool HasHeldParts() const { return heldParts_ != nullptr; }
  // About `objects` more held objects; the engine builds some each frame after the first.
  void BuildHeldParts(size_t objects);
  // Everything held, now (a test or a tool that looks at the whole file).
  void BuildAllHeldParts();
  // A held object once everything under it is built and its references are filled; still
  // inactive unless it is being activated.
  Event<GameObject&> heldPartBuilt;
  // The loader's: `root`'s children are built and in place.
  void OnHeldPartBuilt(GameObject& root);

  const std::vector<GameObject*>& roots() const { return roots_; }
  size_t objectCount() const { return objects_.size(); }

  // Frame moments, called by the engine in its order.
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  // Pending destructions whose time has come; true when any took effect.
  bool ProcessDestructions();
  // Destroys every object now, with their disable and destruction callbacks.
  void DestroyAll();

 private:
  friend class GameObject;
  friend class Component;

  GameObject* NewObject(std::string name, Transform* parent);
  void OnComponentAttached(Component* c);
  void WakeAndEnable(const std::vector<Component*>& components);
  void AddActive(Component* c);
  void PauseUpdate(Component* c, bool paused);
  void RemoveActive(Component* c);
  void SetUpdateStep(Component* c, Component::UpdateStep step, Component::AheadStep ahead);
  // A component whose Update (FixedUpdate) turned out to be the base class's.
  void LeaveUpdate(Component* c);
  void LeaveFixedUpdate(Component* c);
  void QueueStart(Component* c);
  void OnParentChanged(GameObject& object);
  void FinishHeld(GameObject& root);
  struct ActivationScratch {
    std::vector<GameObject*> changed;
    std::vector<Component*> waking;
    std::vector<Handle> refresh;
  };
  ActivationScratch& BeginActivation();
  void EndActivation();
  void OnActivationChanged(ActivationScratch& scratch);
  void DestroyNow(GameObject* object);
  void RunDestroyCallbacks(GameObject* object);
  void DestroyComponentNow(Component* component);
  void Delete(GameObject* object);
  GameObject* CloneTree(const GameObject& src, Transform* parent, std::unordered_map<uint32_t, Handle>& map,
                        std::vector<std::pair<Component*, const Component*>>& pairs);
  template <class F>
  bool Visit(const GameObject& object, bool includeInactive, F&& f) const;

  bool dormant_;
  std::string path_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  // Enabled components that take Update (or FixedUpdate), in the order they were enabled.
  // One that turns out not to override the call leaves its list, so a crowd of renderers
  // and colliders is never walked each frame. Beside each entry a byte says whether the walk
  // passes it (a hole left by a disabled one, a paused one, one whose Start is still to
  // come), so a passed component is never read, and whether it is called through its step
  // (SetUpdateStep) rather than its Update. Holes are compacted once they are a quarter of
  // the list; a paused one keeps its place.
  struct CallList {
    static constexpr uint8_t kHole = 1, kPaused = 2, kWaiting = 4, kPass = kHole | kPaused | kWaiting;
    // The rest of the byte: which step (1 + its index among the steps in use), 0 for Update.
    static constexpr int kStepShift = 3;
    std::vector<Component*> items;
    std::vector<uint8_t> skip;
    size_t holes = 0;
    void Add(Component* c, int32_t Component::*slot, bool isPaused);
    void Remove(Component* c, int32_t Component::*slot);
    void Mark(const Component* c, int32_t Component::*slot, uint8_t bit, bool on);
    void Compact(int32_t Component::*slot);
    void Clear();
  };
  CallList updating_;
  CallList fixedUpdating_;
  std::vector<Handle> pendingStart_;
  std::vector<Handle> startScratch_;
  std::vector<Component*> batch_;
  size_t batchDepth_ = 0;

  struct PendingDestroy {
    Handle target;
    double due;
    bool component;
  };
  std::vector<PendingDestroy> pendingDestroy_;
  std::vector<PendingDestroy> destroyScratch_;
  std::vector<std::unique_ptr<ActivationScratch>> activationScratch_;
  std::unique_ptr<HeldParts> heldParts_;
  size_t activationDepth_ = 0;
};

template <class F>
bool Scene::Visit(const GameObject& object, bool includeInactive, F&& f) const {
  if (!includeInactive && !object.activeInHierarchy()) return false;
  if (f(object)) return true;
  for (Transform* c : object.transform().children())
    if (Visit(c->gameObject(), includeInactive, f)) return true;
  return false;
}

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
  T* found = nullptr;
  for (GameObject* root : roots_)
    if (Visit(*root, includeInactive, [&](const GameObject& o) {
          found = o.GetComponent<T>();
          return found != nullptr && (includeInactive || o.activeInHierarchy());
        }))
      break;
  return found;
}

template <class T>
void Scene::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
  for (GameObject* root : roots_)
    Visit(*root, includeInactive, [&](const GameObject& o) {
      o.GetComponents<T>(out);
      return false;
    });
}

}  // namespace hx
