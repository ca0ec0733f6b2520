// Component state changes. The effective enabled state is derived from four flags; every
// path that can change one of them ends in RefreshEnableState, which alone calls OnEnable
// and OnDisable, so the two always alternate.
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace hx {

// Connections still held (the component listened during its own OnDestroy, or it is deleted
// without callbacks) go with it.
Component::~Component() = default;

const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }

// Not overridden: off the list for good (AddActive leaves it off on later enables too).
void Component::Update() {
  noUpdate_ = true;
  if (gameObject_) gameObject_->scene().LeaveUpdate(this);
}

void Component::FixedUpdate() {
  noFixedUpdate_ = true;
  if (gameObject_) gameObject_->scene().LeaveFixedUpdate(this);
}

void Component::SetUpdatePaused(bool paused) {
  if (updatePaused_ == paused) return;
  updatePaused_ = paused;
  if (gameObject_) gameObject_->scene().PauseUpdate(this, paused);
}

void Component::SetUpdateStep(UpdateStep step, AheadStep ahead) {
  if (gameObject_) gameObject_->scene().SetUpdateStep(this, step, ahead);
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  RefreshEnableState();
}

void Component::RefreshEnableState() {
  if (!gameObject_) return;
  Scene& scene = gameObject_->scene();
  bool want =
      awake_ && !holdEnable_ && enabled_ && !destroyPending_ && gameObject_->activeInHierarchy() && !scene.dormant();
  if (want == enableCalled_) return;
  enableCalled_ = want;
  if (want) {
    enabledFrame_ = Time::FrameCount();
    scene.AddActive(this);
    if (!started_) scene.QueueStart(this);
    OnEnable();
  } else {
    scene.RemoveActive(this);
    OnDisable();
  }
}

RoutineHandle Component::StartRoutine(Routine routine) { return RoutineRunner::Get().Start(*this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle routine) { RoutineRunner::Get().Stop(routine); }
void Component::StopAllRoutines() { RoutineRunner::Get().StopAll(*this); }

ListenId Component::Keep(Connection connection) {
  ListenId id = ++nextListenId_;
  listening_.push_back(Listening{id, std::move(connection)});
  return id;
}

void Component::StopListening(ListenId id) {
  for (size_t i = 0; i < listening_.size(); ++i)
    if (listening_[i].id == id) {
      listening_.erase(listening_.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
}

void Component::DropConnections() { listening_.clear(); }

void Component::LogForeignHandler() const {
  // Appended piece by piece: GCC 12 at -O3 warns falsely on "a" + s + "b".
  std::string text = "Listen: the handler is a member of another class than ";
  text += GetType().name;
  text += "; not connected";
  LogError(text);
}

}  // namespace hx
