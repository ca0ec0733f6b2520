// Engine: the frame. Holds the active scene and the systems, and calls them in the fixed
// order of a frame: input; fixed steps (FixedUpdate, physics, triggers); Update; routines
// waiting for seconds or the next frame; late systems (tweens); drawing; routines waiting
// for the end of the frame; pending destructions; a pending scene load.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/System.h"

namespace hx {

class Engine {
 public:
  // Builds a scene from its path; returns false when it could not be read (the scene is
  // then left empty). Set by the data layer or by tests.
  using SceneLoader = std::function<bool(Scene&, const std::string& path)>;

  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine in charge (there is one at a time); nullptr before one exists.
  static Engine* Get() { return current_; }

  Scene& scene() { return *scene_; }
  void SetSceneLoader(SceneLoader loader) { loader_ = std::move(loader); }
  // Loads now (before the first frame); later requests wait for the end of the frame.
  bool LoadSceneNow(const std::string& path);
  void LoadScene(const std::string& path);
  void ReloadScene();
  // A reload that runs `betweenScenes` once the old scene is gone (every destruction handler
  // has run) and before the new one is built: e.g. wiping stored progress, so that nothing
  // the old scene writes on its way out survives into the new one.
  void ReloadScene(std::function<void()> betweenScenes);

  void AddSystem(System* system);  // not owned
  void RemoveSystem(System* system);
  template <class T>
  T* GetSystem() const {
    for (System* s : systems_)
      if (auto* t = dynamic_cast<T*>(s)) return t;
    return nullptr;
  }

  // Runs one frame of `dt` unscaled seconds.
  void Frame(float dt);
  // Fixed steps are capped so a long hitch does not spiral.
  void SetMaxFixedStepsPerFrame(int n) { maxFixedSteps_ = n; }
  // Objects of the parts a scene's loader held back (HeldParts.h) built at the end of each of
  // the scene's frames from its second on: the first frame waits for none of them.
  void SetHeldObjectsPerFrame(size_t n) { heldObjectsPerFrame_ = n; }

 private:
  void FinishPendingLoad();

  static inline Engine* current_ = nullptr;
  Engine* previous_ = nullptr;
  std::unique_ptr<Scene> scene_;
  SceneLoader loader_;
  std::vector<System*> systems_;
  std::string pendingLoad_;
  std::function<void()> betweenScenes_;
  bool loadPending_ = false;
  double fixedAccumulator_ = 0;
  int maxFixedSteps_ = 8;
  size_t heldObjectsPerFrame_ = 250;
  int sceneFrames_ = 0;  // frames of the scene loaded last
};

}  // namespace hx
