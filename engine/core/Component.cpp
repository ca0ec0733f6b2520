// Component state changes. The effective enabled state is derived from four flags; every
// path that can change one of them ends in RefreshEnableState, which alone calls OnEnable
// and OnDisable, so the two always alternate.
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace hx {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }

void Component::Update() { noUpdate_ = true; }
void Component::FixedUpdate() { noFixedUpdate_ = true; }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  RefreshEnableState();
}

void Component::RefreshEnableState() {
  if (!gameObject_) return;
  Scene& scene = gameObject_->scene();
  bool want = awake_ && !holdEnable_ && enabled_ && !destroyPending_ && gameObject_->activeInHierarchy() &&
              !scene.dormant();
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

RoutineHandle Component::StartRoutine(Routine routine) { return RoutineRunner::Instance().Start(*this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle routine) { RoutineRunner::Instance().Stop(routine); }
void Component::StopAllRoutines() { RoutineRunner::Instance().StopAll(*this); }

}  // namespace hx
