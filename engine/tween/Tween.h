// Tween: a small handle to one running tween, returned by every Tweens call. It holds ids
// only, never a pointer into the tween pool, so it may be kept in a component for as long
// as one likes: once the tween has ended (completed, killed, or dropped with its target) the
// handle simply reports inactive and every call on it does nothing.
//
//   Tweens::Get().ScaleTo(transform(), Vec3(1.2f), 0.25f).SetEase(Ease::OutBack).OnComplete([this] { Land(); });
#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace hx {

class Tweens;

class Tween {
 public:
  Tween() = default;  // an empty handle: never active

  // Settings are meant to be made right after the tween was created, before it runs.
  Tween& SetEase(Ease ease, float overshoot = kDefaultOvershoot);
  // Waits `seconds` (in the tween's own time) before starting; the starting value is read
  // when the wait is over. Ignored once the tween has started.
  Tween& SetDelay(float seconds);
  // Called once, on the tween update in which the tween reaches its end value. Never
  // called for a tween that is killed or whose target is destroyed.
  Tween& OnComplete(std::function<void()> callback);
  // With ignoreTimeScale the tween runs on unscaled time (a pause menu's own animations).
  Tween& SetUpdate(bool ignoreTimeScale);

  // Still waiting or running: not completed, killed, or left without its target.
  bool IsActive() const;
  // Cancels the tween where it stands, without completing it.
  void Kill();

 private:
  friend class Tweens;
  Tween(uint32_t owner, uint32_t slot, uint32_t generation) : owner_(owner), slot_(slot), generation_(generation) {}

  uint32_t owner_ = 0;  // serial of the Tweens system, 0 for an empty handle
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace hx
