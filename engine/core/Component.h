// Component: behaviour attached to a scene object. The engine calls the lifecycle methods
// at the moments of the frame (creation, enable, first frame, every frame, every physics
// step, trigger contacts, disable, destruction); a component overrides only what it needs.
#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"

namespace hx {

class GameObject;
class Transform;
class Scene;
class Collider;

// Names one connection a component listens through.
using ListenId = uint64_t;

class Component : public Object {
 public:
  using HxBase = void;
  static constexpr const char* kHxTypeName = "Component";
  static const TypeInfo& StaticType() { return TypeInfoOf<Component>(); }
  virtual const TypeInfo& GetType() const { return StaticType(); }
  static void Describe(auto&) {}

  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const { return *transform_; }  // the object's, kept at attach: one load in hot loops
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, awake and on an object active in the hierarchy.
  bool isActiveAndEnabled() const { return enableCalled_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Starts a routine owned by this component: its first step runs now, and it stops when
  // this component is destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle routine);
  void StopAllRoutines();

  // Listens to an event for as long as this component lives: the engine drops the
  // connection just before OnDestroy (and a component deleted without callbacks drops it
  // too), so nothing is removed by hand. Handlers run in the order they were added. The
  // returned id stops one early (StopListening); most callers ignore it.
  template <class C, class... Args>
  ListenId Listen(Event<Args...>& event, void (C::*method)(Args...));
  template <class... Args, class F, class = std::enable_if_t<std::is_invocable_v<F&, Args...>>>
  ListenId Listen(Event<Args...>& event, F&& fn);
  void StopListening(ListenId id);

  // Lifecycle. Update and FixedUpdate are only called on components that override them.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update();
  virtual void FixedUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Trigger contacts, after the physics step: `other` is the collider that entered or left.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  // A press that began over this object's collider was released over it.
  virtual void OnMouseUpAsButton() {}

  // Leaves the per-frame Update while there is nothing for it to do, without being disabled
  // (FixedUpdate and the enable callbacks go on as before). A paused component keeps its place
  // in the frame's order, so resuming puts it back where it was, and the frame does not read
  // it at all meanwhile: a crowd's idle parts cost nothing.
  void SetUpdatePaused(bool paused);
  bool updatePaused() const { return updatePaused_; }

  // In place of Update, the frame calls `step(*this)`, at this component's place in the
  // frame's order: a plain function that reads only the fields it needs, where the virtual
  // call would first read the component's first line (a miss for each member of a crowd).
  // The frame keeps which step in the byte it keeps beside each entry, so a few dozen
  // distinct steps can be in use in all (a step beyond those is logged and Update goes on).
  // It holds while the component stays enabled; a disabled one leaves the frame's list, so
  // OnEnable is the place to set it. A null step goes back to Update.
  using UpdateStep = void (*)(Component& self);
  // A step may come with a look-ahead, which the frame calls twice for each component a few
  // places before its step: first at kAskOwnLines, where it may only ask the memory for
  // the component's own lines the step reads (it must not read them yet: they are most
  // likely not there), then at kAskPointees, where those lines have come and it asks for
  // what the step will touch through them (a crowd member's nodes lie far from it). It
  // only asks (prefetches); it never writes nor relies on having been called (the first
  // few of the list miss one stage or both).
  enum AheadStage { kAskOwnLines, kAskPointees };
  using AheadStep = void (*)(const Component& self, AheadStage stage);
  void SetUpdateStep(UpdateStep step, AheadStep ahead = nullptr);

  bool started() const { return started_; }
  bool awake() const { return awake_; }
  bool destroying() const { return destroyPending_; }

 private:
  friend class GameObject;
  friend class Scene;
  // Calls OnEnable/OnDisable when the effective enabled state changes.
  void RefreshEnableState();
  ListenId Keep(Connection connection);
  void DropConnections();
  void LogForeignHandler() const;

  struct Listening {
    ListenId id;
    Connection connection;
  };

  // What the frame loop reads of every component comes first, beside the vtable pointer,
  // so that calling a crowd's Update touches one cache line of each.
  bool enabled_ = true;
  bool awake_ = false;
  bool holdEnable_ = false;    // awake, waiting for its batch's enable pass
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyPending_ = false;
  bool noUpdate_ = false;       // Update is not overridden
  bool noFixedUpdate_ = false;  // FixedUpdate is not overridden
  bool updatePaused_ = false;   // SetUpdatePaused
  GameObject* gameObject_ = nullptr;
  Transform* transform_ = nullptr;
  uint64_t enabledFrame_ = 0;
  int32_t updateIndex_ = -1;  // slot in the scene's list of enabled components taking Update
  int32_t fixedIndex_ = -1;   // the same for FixedUpdate
  std::vector<Listening> listening_;
  ListenId nextListenId_ = 0;
};

template <class C, class... Args>
ListenId Component::Listen(Event<Args...>& event, void (C::*method)(Args...)) {
  static_assert(std::is_base_of_v<Component, C>, "Listen takes a member function of the listening component");
  // Checked once per subscription, so a handler of another class can never be called on us.
  C* self = dynamic_cast<C*>(this);
  if (!self) {
    LogForeignHandler();
    return 0;
  }
  return Keep(event.Connect(self, method));
}

template <class... Args, class F, class>
ListenId Component::Listen(Event<Args...>& event, F&& fn) {
  return Keep(event.Connect(typename Event<Args...>::Fn(std::forward<F>(fn))));
}

}  // namespace hx
