// The frame loop proper. Nothing here allocates in a steady frame.
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace hx {

// The time scale and the fixed step length are left alone, so values set earlier carry over into a
// new engine.
void Time::Reset() {
  deltaTime_ = 0;
  unscaledDeltaTime_ = 0;
  time_ = 0;
  frameCount_ = 0;
  inFixedStep_ = false;
}

// previous_ takes the old current_ before the body overwrites it, and the destructor puts it back,
// so nested engines must be destroyed in reverse order of creation.
Engine::Engine() : previous_(current_), scene_(std::make_unique<Scene>()) {
  current_ = this;
  Time::Reset();
}

Engine::~Engine() {
  for (System* s : systems_) s->OnSceneUnloading(*scene_);
  scene_->DestroyAll();
  // Cleared after the objects are gone, so routines started by destruction handlers are dropped as
  // well.
  RoutineRunner::Get().Clear();
  current_ = previous_;
}

void Engine::AddSystem(System* system) {
  if (std::find(systems_.begin(), systems_.end(), system) != systems_.end()) return;
  // upper_bound places a system after those of equal Order: adding a 10 to 0, 10, 20 puts it at
  // index 2, so ties run in the order they were added.
  auto at = std::upper_bound(systems_.begin(), systems_.end(), system,
                             [](const System* a, const System* b) { return a->Order() < b->Order(); });
  systems_.insert(at, system);
}

void Engine::RemoveSystem(System* system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

bool Engine::LoadSceneNow(const std::string& path) {
  for (System* s : systems_) s->OnSceneUnloading(*scene_);
  scene_->DestroyAll();
  RoutineRunner::Get().Clear();
  if (betweenScenes_) {
    // Moved to a local and emptied before the call, so it runs for one load only and may itself
    // request another reload.
    std::function<void()> between = std::move(betweenScenes_);
    betweenScenes_ = nullptr;
    between();
  }
  scene_ = std::make_unique<Scene>();
  scene_->SetPath(path);
  bool ok = false;
  if (loader_) {
    ok = loader_(*scene_, path);
  } else {
    LogError("Engine: no scene loader for " + path);
  }
  for (System* s : systems_) s->OnSceneLoaded(*scene_);
  sceneFrames_ = 0;
  return ok;
}

void Engine::LoadScene(const std::string& path) {
  // A second request in the same frame overwrites the first; the last path wins.
  pendingLoad_ = path;
  loadPending_ = true;
}

void Engine::ReloadScene() { LoadScene(scene_->path()); }

void Engine::ReloadScene(std::function<void()> betweenScenes) {
  betweenScenes_ = std::move(betweenScenes);
  LoadScene(scene_->path());
}

void Engine::FinishPendingLoad() {
  if (!loadPending_) return;
  loadPending_ = false;
  // Flag and path are taken before loading, so a LoadScene made by a handler during the load
  // survives until the end of the next frame and cannot alter the path in use.
  std::string path = std::move(pendingLoad_);
  pendingLoad_.clear();
  LoadSceneNow(path);
}

void Engine::Frame(float dt) {
  if (dt < 0) dt = 0;
  ++Time::frameCount_;
  Time::unscaledDeltaTime_ = dt;
  Time::deltaTime_ = dt * Time::timeScale_;
  Time::time_ += Time::deltaTime_;

  for (System* s : systems_) s->OnInput();
  scene_->RunStarts();

  // Scaled time is banked here: with a 0.02 step, 0.05 runs two steps and leaves 0.01 for the next
  // frame.
  fixedAccumulator_ += Time::deltaTime_;
  const double fixed = Time::fixedDeltaTime_;
  int steps = 0;
  // A tiny tolerance keeps 0.02 s frames from skipping a step to rounding.
  while (fixedAccumulator_ + 1e-9 >= fixed && steps < maxFixedSteps_) {
    fixedAccumulator_ -= fixed;
    ++steps;
    Time::inFixedStep_ = true;
    scene_->RunFixedUpdate();
    for (System* s : systems_) s->OnPhysicsStep(Time::fixedDeltaTime_);
    Time::inFixedStep_ = false;
  }
  // At the cap, a backlog of more than one step is dropped: with 8 steps of 0.02, a 1 s frame
  // simulates 0.16 and forgets 0.84.
  if (steps == maxFixedSteps_ && fixedAccumulator_ > fixed) fixedAccumulator_ = 0;

  scene_->RunUpdate();
  RoutineRunner::Get().ResumeFrame();
  for (System* s : systems_) s->OnLateFrame(Time::deltaTime_);
  for (System* s : systems_) s->OnDraw();
  RoutineRunner::Get().ResumeEndOfFrame();
  scene_->ProcessDestructions();
  // The counter is incremented first in the condition, so it advances even when a pending load,
  // about to replace this scene, skips the building.
  if (++sceneFrames_ >= 2 && !loadPending_ && scene_->HasHeldParts()) scene_->BuildHeldParts(heldObjectsPerFrame_);
  FinishPendingLoad();
}

}  // namespace hx
