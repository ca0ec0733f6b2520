// Handle calls resolve through the owning system by serial and slot generation each time,
// so a handle never touches an entry that has been reused for another tween.
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"

namespace hx {

Tween& Tween::SetEase(Ease ease, float overshoot) {
  if (Tweens* owner = Tweens::FromSerial(owner_))
    if (Tweens::Entry* e = owner->Find(*this)) {
      e->ease = ease;
      e->overshoot = overshoot;
    }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (Tweens* owner = Tweens::FromSerial(owner_))
    if (Tweens::Entry* e = owner->Find(*this); e && !e->started)
      e->time = -static_cast<double>(seconds > 0 && std::isfinite(seconds) ? seconds : 0);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (Tweens* owner = Tweens::FromSerial(owner_))
    if (Tweens::Entry* e = owner->Find(*this)) e->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
  if (Tweens* owner = Tweens::FromSerial(owner_))
    if (Tweens::Entry* e = owner->Find(*this)) e->ignoreTimeScale = ignoreTimeScale;
  return *this;
}

bool Tween::IsActive() const {
  const Tweens* owner = Tweens::FromSerial(owner_);
  const Tweens::Entry* e = owner ? owner->Find(*this) : nullptr;
  return e && Object::Resolve(e->target) != nullptr;
}

void Tween::Kill() {
  if (Tweens* owner = Tweens::FromSerial(owner_))
    if (Tweens::Entry* e = owner->Find(*this)) {
      e->live = false;
      owner->released_ = false;
      owner->Release();
    }
}

}  // namespace hx
