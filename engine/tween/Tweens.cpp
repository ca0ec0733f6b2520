// The tween pool. Entries live in one vector and are reused through a free list; the list
// of running slots is walked by index, and dead entries are only swept out between updates,
// so callbacks may start or kill tweens at any point without invalidating the walk. User
// functions are moved out of the pool while they run, because a tween they start may grow
// the pool under them.
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace hx {
namespace {

// Frame deltas are floats; their sum may fall a hair short of a duration it should reach.
constexpr double kTimeTolerance = 1e-6;

// Live systems by serial, so that a handle outliving its system stays harmless.
struct Registry {
  std::vector<std::pair<uint32_t, Tweens*>> live;
  uint32_t next = 1;
};

Registry& Systems() {
  static Registry* registry = new Registry();  // never destroyed: handles may be read late
  return *registry;
}

float SafeDuration(float d) { return d > 0 && std::isfinite(d) ? d : 0; }

}  // namespace

Tweens::Tweens() : serial_(Systems().next++) { Systems().live.emplace_back(serial_, this); }

Tweens::Tweens(Engine& engine) : Tweens() {
  engine_ = &engine;
  engine.AddSystem(this);
}

Tweens::~Tweens() {
  if (engine_) engine_->RemoveSystem(this);
  auto& live = Systems().live;
  live.erase(std::remove_if(live.begin(), live.end(), [this](const auto& p) { return p.second == this; }), live.end());
}

Tweens& Tweens::Get() {
  if (Engine* engine = Engine::Get())
    if (Tweens* tweens = engine->GetSystem<Tweens>()) return *tweens;
  LogError("Tweens: the running engine has no tween system; tweens will not move");
  static Tweens* standIn = new Tweens();
  return *standIn;
}

Tweens* Tweens::FromSerial(uint32_t serial) {
  if (serial == 0) return nullptr;
  for (const auto& [s, tweens] : Systems().live)
    if (s == serial) return tweens;
  return nullptr;
}

Tween Tweens::Start(Kind kind, Object& target, Vec3 to, float duration) {
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(pool_.size());
    pool_.emplace_back();
  }
  Entry& e = pool_[slot];
  e.target = target.GetHandle();
  e.from = to;
  e.to = to;
  e.time = 0;
  e.duration = SafeDuration(duration);
  e.overshoot = kDefaultOvershoot;
  e.kind = kind;
  e.ease = Ease::OutQuad;
  e.live = true;
  e.started = false;
  e.ignoreTimeScale = false;
  active_.push_back(slot);
  return Tween(serial_, slot, e.generation);
}

Tween Tweens::ScaleTo(Transform& target, Vec3 localScale, float duration) {
  return Start(Kind::LocalScale, target, localScale, duration);
}

Tween Tweens::MoveTo(Transform& target, Vec3 worldPosition, float duration) {
  return Start(Kind::Position, target, worldPosition, duration);
}

Tween Tweens::LocalMoveTo(Transform& target, Vec3 localPosition, float duration) {
  return Start(Kind::LocalPosition, target, localPosition, duration);
}

Tween Tweens::LocalRotateTo(Transform& target, Vec3 localEulerDegrees, float duration, RotateMode mode) {
  Tween t = Start(mode == RotateMode::Shortest ? Kind::RotateShortest : Kind::RotateEuler, target, localEulerDegrees,
                  duration);
  pool_[t.slot_].rotTo = math::FromEuler(localEulerDegrees);
  return t;
}

Tween Tweens::To(Object& target, std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to,
                 float duration) {
  if (!getter || !setter) LogError("Tweens: a value tween needs both a getter and a setter");
  Tween t = Start(Kind::Value, target, to, duration);
  pool_[t.slot_].getter = std::move(getter);
  pool_[t.slot_].setter = std::move(setter);
  return t;
}

Tween Tweens::To(Object& target, std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to,
                 float duration) {
  if (!getter || !setter) {
    LogError("Tweens: a value tween needs both a getter and a setter");
    return Start(Kind::Value, target, Vec3(to, 0), duration);
  }
  return To(
      target, [g = std::move(getter)] { return Vec3(g(), 0); }, [s = std::move(setter)](Vec3 v) { s(Vec2(v)); },
      Vec3(to, 0), duration);
}

Tween Tweens::To(Object& target, std::function<float()> getter, std::function<void(float)> setter, float to,
                 float duration) {
  if (!getter || !setter) {
    LogError("Tweens: a value tween needs both a getter and a setter");
    return Start(Kind::Value, target, Vec3(to, 0, 0), duration);
  }
  return To(
      target, [g = std::move(getter)] { return Vec3(g(), 0, 0); }, [s = std::move(setter)](Vec3 v) { s(v.x); },
      Vec3(to, 0, 0), duration);
}

Tweens::Entry* Tweens::Find(const Tween& tween) {
  if (tween.slot_ >= pool_.size()) return nullptr;
  Entry& e = pool_[tween.slot_];
  return e.live && e.generation == tween.generation_ ? &e : nullptr;
}

const Tweens::Entry* Tweens::Find(const Tween& tween) const { return const_cast<Tweens*>(this)->Find(tween); }

int Tweens::Kill(const Object& target) {
  const Handle h = target.GetHandle();
  int killed = 0;
  for (uint32_t slot : active_) {
    Entry& e = pool_[slot];
    if (e.live && e.target == h) {
      e.live = false;
      ++killed;
    }
  }
  if (killed) {
    released_ = false;
    Release();
  }
  return killed;
}

void Tweens::KillAll() {
  for (uint32_t slot : active_) pool_[slot].live = false;
  released_ = false;
  Release();
}

bool Tweens::IsTweening(const Object& target) const {
  const Handle h = target.GetHandle();
  for (uint32_t slot : active_)
    if (pool_[slot].live && pool_[slot].target == h) return true;
  return false;
}

size_t Tweens::ActiveCount() const {
  size_t n = 0;
  for (uint32_t slot : active_)
    if (pool_[slot].live && Object::Resolve(pool_[slot].target)) ++n;
  return n;
}

void Tweens::OnLateFrame(float dt) { Advance(dt, Time::UnscaledDeltaTime()); }

void Tweens::OnSceneUnloading(Scene&) { KillAll(); }

void Tweens::Advance(float scaledDt, float unscaledDt) {
  if (advancing_) return;
  advancing_ = true;
  // Tweens started during this walk are appended past `n` and first move on the next one.
  const size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) Step(active_[i], scaledDt, unscaledDt);
  advancing_ = false;
  Release();
}

void Tweens::Step(uint32_t slot, float scaledDt, float unscaledDt) {
  Object* target = nullptr;
  {
    Entry& e = pool_[slot];
    if (!e.live) return;
    target = Object::Resolve(e.target);
    if (!target) {
      e.live = false;
      released_ = false;
      return;
    }
    e.time += e.ignoreTimeScale ? unscaledDt : scaledDt;
    if (!e.started) {
      if (e.time < -kTimeTolerance) return;
      e.started = true;
      e.time = std::max(e.time, 0.0);  // the part of the frame past the delay counts
      const Vec3 from = Read(slot, *target);
      pool_[slot].from = from;
    }
  }
  Entry& e = pool_[slot];
  if (!e.live) return;  // its own getter killed it
  const bool done = e.time + kTimeTolerance >= e.duration;
  const float eased = done ? 1.0f : easing::Ease(e.ease, static_cast<float>(e.time / e.duration), e.overshoot);
  if (done) {
    // Off the list before anything of the user's runs, so a Kill or IsTweening from the
    // setter or the callback already sees it ended.
    e.live = false;
    released_ = false;
  }
  Apply(slot, *target, eased, done);
  if (!done) return;
  std::function<void()> callback = std::exchange(pool_[slot].onComplete, nullptr);
  if (callback) callback();
}

Vec3 Tweens::Read(uint32_t slot, Object& target) {
  Entry& e = pool_[slot];
  if (e.kind == Kind::Value) {
    if (!e.getter) return e.to;
    std::function<Vec3()> getter = std::move(e.getter);  // `e` may move while it runs
    const Vec3 v = getter();
    pool_[slot].getter = std::move(getter);
    return v;
  }
  // Every other kind was started on a Transform.
  auto& t = static_cast<Transform&>(target);
  switch (e.kind) {
    case Kind::LocalScale:
      return t.localScale();
    case Kind::Position:
      return t.position();
    case Kind::LocalPosition:
      return t.localPosition();
    case Kind::RotateShortest:
      e.rotFrom = t.localRotation();
      return e.to;
    case Kind::RotateEuler:
      return t.localEulerAngles();
    case Kind::Value:
      break;
  }
  return e.to;
}

// At the end the end value is set exactly, not interpolated to (from + (to - from) * 1 may
// miss it by a rounding step).
void Tweens::Apply(uint32_t slot, Object& target, float eased, bool end) {
  Entry& e = pool_[slot];
  const Vec3 v = end ? e.to : math::LerpUnclamped(e.from, e.to, eased);
  if (e.kind == Kind::Value) {
    if (!e.setter) return;
    std::function<void(Vec3)> setter = std::move(e.setter);
    setter(v);
    pool_[slot].setter = std::move(setter);
    return;
  }
  auto& t = static_cast<Transform&>(target);
  switch (e.kind) {
    case Kind::LocalScale:
      t.SetLocalScale(v);
      break;
    case Kind::Position:
      t.SetPosition(v);
      break;
    case Kind::LocalPosition:
      t.SetLocalPosition(v);
      break;
    case Kind::RotateShortest:
      t.SetLocalRotation(end ? e.rotTo : glm::slerp(e.rotFrom, e.rotTo, eased));
      break;
    case Kind::RotateEuler:
      t.SetLocalEulerAngles(v);
      break;
    case Kind::Value:
      break;
  }
}

void Tweens::Release() {
  if (advancing_ || released_) return;
  // Dropping a callback can run user code (a captured object's destructor): hold off nested
  // sweeps and walk by index, since that code may start tweens too.
  advancing_ = true;
  released_ = true;
  size_t kept = 0;
  const size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    const uint32_t slot = active_[i];
    if (pool_[slot].live) {
      active_[kept++] = slot;
      continue;
    }
    Entry& e = pool_[slot];
    auto getter = std::exchange(e.getter, nullptr);
    auto setter = std::exchange(e.setter, nullptr);
    auto callback = std::exchange(e.onComplete, nullptr);
    ++e.generation;
    free_.push_back(slot);
  }
  for (size_t i = n; i < active_.size(); ++i) active_[kept++] = active_[i];
  active_.resize(kept);
  advancing_ = false;
}

}  // namespace hx
