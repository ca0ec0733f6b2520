// Tweens: the engine service that moves values over time, the way a component engine's
// tween library does for scripts: a transform's scale, position or rotation, or any value
// another module can read and write (a UI rect's anchored position). Tweens advance once a
// frame after Update and the frame's routines, on scaled time unless told otherwise.
//
// There is one per engine. The app (or a test) creates it beside the engine, which must
// outlive it; game code reaches it through Tweens::Get().
//
// Rules every tween follows:
// - The starting value is read when the tween starts: on its first update, or when its
//   delay is over. The end value is set exactly on the update the tween completes, and
//   only then does its completion callback run, once.
// - A tween of zero (or negative) duration completes on the next tween update.
// - A tween whose target object has been destroyed is dropped without a word or a callback.
// - Kill(target) cancels every tween of that target where it stands, without callbacks.
// - Tweens may be started, and killed, from inside completion callbacks and value setters;
//   a tween started during an update first moves on the following one.
// - Nothing allocates per frame: entries are pooled and reused; only starting a tween may
//   allocate (its callbacks, and the pool when it grows).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/System.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace hx {

class Engine;
class Transform;

// How a rotation tween gets from its start to its end.
enum class RotateMode : uint8_t {
  Shortest,  // along the shorter arc between the two rotations
  Euler,     // each Euler angle numerically, so (0, 360, 0) from zero spins a full turn
};

class Tweens : public System {
 public:
  // Registers itself with `engine` (and leaves it again when destroyed).
  explicit Tweens(Engine& engine);
  ~Tweens() override;
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  // The running engine's tween system. Without one, logs an error and hands out a system
  // that is never advanced, so the calling code goes on (its tweens just never move).
  static Tweens& Get();

  // Built-in tweens of a transform. Each eases with OutQuad unless SetEase says otherwise.
  Tween ScaleTo(Transform& target, Vec3 localScale, float duration);
  Tween MoveTo(Transform& target, Vec3 worldPosition, float duration);
  Tween LocalMoveTo(Transform& target, Vec3 localPosition, float duration);
  Tween LocalRotateTo(Transform& target, Vec3 localEulerDegrees, float duration,
                      RotateMode mode = RotateMode::Shortest);

  // A value of any object, read and written through the given functions; they are called
  // only while `target` lives. The 2D and 1D forms suit UI positions, sizes and alphas.
  Tween To(Object& target, std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to, float duration);
  Tween To(Object& target, std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to, float duration);
  Tween To(Object& target, std::function<float()> getter, std::function<void(float)> setter, float to, float duration);

  // Cancels every tween of `target` without completing it; returns how many there were.
  int Kill(const Object& target);
  // Cancels every tween without completing any.
  void KillAll();
  // True while a tween of `target` is waiting for its delay or running.
  bool IsTweening(const Object& target) const;
  // Tweens waiting or running.
  size_t ActiveCount() const;

  void OnLateFrame(float dt) override;
  // The objects of the old scene are going away; so are their tweens.
  void OnSceneUnloading(Scene& scene) override;

 private:
  friend class Tween;

  enum class Kind : uint8_t { LocalScale, Position, LocalPosition, RotateShortest, RotateEuler, Value };

  struct Entry {
    std::function<Vec3()> getter;  // Value tweens only
    std::function<void(Vec3)> setter;
    std::function<void()> onComplete;
    Handle target;
    Vec3 from{0}, to{0};
    Quat rotFrom{1, 0, 0, 0}, rotTo{1, 0, 0, 0};
    double time = 0;  // seconds since the start; negative while the delay runs
    float duration = 0;
    float overshoot = kDefaultOvershoot;
    uint32_t generation = 1;
    Kind kind = Kind::Value;
    Ease ease = Ease::OutQuad;
    bool live = false;
    bool started = false;
    bool ignoreTimeScale = false;
  };

  Tweens();  // the stand-in Get() hands out when no engine has one
  Tween Start(Kind kind, Object& target, Vec3 to, float duration);
  Entry* Find(const Tween& tween);
  const Entry* Find(const Tween& tween) const;
  static Tweens* FromSerial(uint32_t serial);
  void Advance(float scaledDt, float unscaledDt);
  void Step(uint32_t slot, float scaledDt, float unscaledDt);
  Vec3 Read(uint32_t slot, Object& target);
  void Apply(uint32_t slot, Object& target, float eased, bool end);
  void Release();

  Engine* engine_ = nullptr;
  uint32_t serial_ = 0;
  std::vector<Entry> pool_;
  std::vector<uint32_t> active_;  // pool slots in the order their tweens were started
  std::vector<uint32_t> free_;
  bool advancing_ = false;
  bool released_ = true;  // no dead entry waits in active_
};

}  // namespace hx
