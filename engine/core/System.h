// A System is an engine service that takes part in the frame at fixed moments (input,
// physics, tweens, drawing). Systems outlive scenes: a reload keeps them.
#pragma once

namespace hx {

class Scene;

class System {
 public:
  virtual ~System() = default;
  // Within each moment systems run by ascending order, then in the order they were added:
  // input reads first, drawing comes last, so a frame's user interface is queued before the
  // frame is drawn whoever was created first.
  virtual int Order() const { return 0; }
  // Input is read for the frame.
  virtual void OnInput() {}
  // One physics step, after every FixedUpdate of that step; trigger callbacks run here too.
  virtual void OnPhysicsStep(float /*dt*/) {}
  // After Update and the frame's routines.
  virtual void OnLateFrame(float /*dt*/) {}
  // The frame is drawn.
  virtual void OnDraw() {}
  // The scene is about to be destroyed, or a new one was just loaded.
  virtual void OnSceneUnloading(Scene&) {}
  virtual void OnSceneLoaded(Scene&) {}
};

}  // namespace hx
