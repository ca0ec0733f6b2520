// ParticleSystem: the pool, emission and the simulation step.
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Api.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace hx {

namespace {

constexpr float kGravity = 9.81f;
// More than this per call is a data mistake (a rate of millions); it would only stall.
constexpr int32_t kMaxEmitPerCall = 4096;
// Rounding slack when a fractional debt of particles is paid: 50 steps of 0.4 owe 20, not
// the 19.99999 a float sum makes of them.
constexpr float kDebtSlack = 1e-3f;

EnabledList<ParticleSystem>& Registry() {
  static EnabledList<ParticleSystem> all(EnabledList<ParticleSystem>::Order::Unordered);
  return all;
}

// Seeds for systems that ask for none: different per system, the same from run to run.
uint32_t NextSeed() {
  static uint32_t counter = 0x9e3779b9u;
  counter = counter * 747796405u + 2891336453u;
  return counter ? counter : 1;
}

}  // namespace

const std::vector<ParticleSystem*>& ParticleSystem::All() { return Registry().items(); }

void ParticleSystem::Awake() {
  random_ = seed != 0 ? static_cast<uint32_t>(seed) : NextSeed();
  EnsurePool();
  ResetBounds();
}

void ParticleSystem::EnsurePool() {
  const size_t want = static_cast<size_t>(std::clamp(maxParticles, 0, 100000));
  if (pool_.size() != want) {
    pool_.assign(want, Particle{});
    count_ = std::min(count_, want);
  }
}

void ParticleSystem::OnEnable() {
  Registry().Add(this, enabled_);
  lastPosition_ = transform().position();
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() { Registry().Remove(enabled_); }

void ParticleSystem::Update() { Simulate(Time::DeltaTime()); }

float ParticleSystem::Random01() {
  random_ ^= random_ << 13;
  random_ ^= random_ >> 17;
  random_ ^= random_ << 5;
  return static_cast<float>(random_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Play() {
  playing_ = true;
  playTime_ = 0;
  overTimeDebt_ = overDistanceDebt_ = 0;
  lastPosition_ = transform().position();
  if (burstCount > 0) Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() {
  count_ = 0;
  ResetBounds();
}

void ParticleSystem::Emit(int32_t count) { EmitAt(transform().position(), count); }

void ParticleSystem::EmitAt(Vec3 position, int32_t count) {
  if (pool_.empty() && maxParticles > 0) EnsurePool();  // emitted to before it woke
  const Quat rotation = transform().rotation();
  count = std::min(count, kMaxEmitPerCall);
  for (int32_t i = 0; i < count; ++i) Spawn(position, rotation);
}

void ParticleSystem::Spawn(Vec3 origin, const Quat& rotation) {
  if (count_ >= pool_.size()) {
    ++dropped_;
    return;
  }
  Particle& p = pool_[count_++];
  ++emitted_;
  // A direction uniform over the cap of the cone about local up.
  const float cone = std::clamp(coneAngle, 0.0f, 180.0f) * math::kDeg2Rad;
  const float cosTheta = 1.0f - Random01() * (1.0f - std::cos(cone));
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = Random01() * 2.0f * math::kPi;
  const Vec3 local(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
  const Vec3 dir = math::Rotate(rotation, local);
  Vec3 offset(0);
  if (radius > 0) {
    // Uniform inside the ball: a direction and a cube-rooted distance.
    const float u = 2.0f * Random01() - 1.0f, a = Random01() * 2.0f * math::kPi;
    const float s = std::sqrt(std::max(0.0f, 1.0f - u * u));
    offset = Vec3(s * std::cos(a), u, s * std::sin(a)) * (radius * std::cbrt(Random01())) * radiusScale;
  }
  p.position = origin + offset;
  p.velocity = dir * Range(speed);
  p.age = 0;
  p.lifetime = std::max(Range(lifetime), 1e-3f);
  p.size = std::max(Range(startSize), 0.0f);
  p.angle = Random01() * 2.0f * math::kPi;
  p.spinSpeed = Range(spin) * math::kDeg2Rad;
  p.flip = Random01() * 2.0f * math::kPi;
  p.flipSpeed = (6.0f + 8.0f * Random01()) * (Random01() < 0.5f ? -1.0f : 1.0f);
  p.color =
      palette.empty() ? Color{} : palette[std::min(size_t(Random01() * float(palette.size())), palette.size() - 1)];
  GrowBounds(p);
}

void ParticleSystem::Simulate(float dt) {
  if (!(dt > 0)) return;
  // Emission first, so a particle born this step is also moved by it.
  if (playing_) {
    const Vec3 here = transform().position();
    if (rateOverTime > 0) {
      // Only the part of the step inside the play emits: a play ends on its count exactly.
      const float span = looping ? dt : std::clamp(duration - playTime_, 0.0f, dt);
      overTimeDebt_ += rateOverTime * span;
      const auto n = static_cast<int32_t>(std::min(overTimeDebt_ + kDebtSlack, float(kMaxEmitPerCall)));
      overTimeDebt_ -= float(n);
      EmitAt(here, n);
    }
    if (rateOverDistance > 0) {
      const float moved = glm::distance(here, lastPosition_);
      overDistanceDebt_ += rateOverDistance * moved;
      const auto n = static_cast<int32_t>(std::min(overDistanceDebt_ + kDebtSlack, float(kMaxEmitPerCall)));
      overDistanceDebt_ -= float(n);
      const Quat rotation = transform().rotation();
      // Laid evenly along the way moved, so a fast trail has no gaps.
      for (int32_t i = 0; i < n; ++i)
        Spawn(math::LerpUnclamped(lastPosition_, here, (float(i) + 1.0f) / float(n)), rotation);
    }
    lastPosition_ = here;
    playTime_ += dt;
    if (playTime_ >= duration) {
      if (looping && duration > 0) {
        playTime_ = std::fmod(playTime_, duration);
        if (burstCount > 0) Emit(burstCount);
      } else {
        playing_ = false;
      }
    }
  }

  const float g = gravity * kGravity * dt;
  const float keep = drag > 0 ? std::exp(-drag * dt) : 1.0f;
  ResetBounds();
  size_t i = 0;
  while (i < count_) {
    Particle& p = pool_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      p = pool_[--count_];  // order does not matter; the last one takes the place
      continue;
    }
    p.velocity.y -= g;
    p.velocity *= keep;
    p.position += p.velocity * dt;
    if (collideFloor && p.position.y < floorHeight) {
      // Paper and dust do not bounce: they land and skid to a stop.
      p.position.y = floorHeight;
      p.velocity.y = 0;
      p.velocity.x *= std::exp(-8.0f * dt);
      p.velocity.z *= std::exp(-8.0f * dt);
      p.spinSpeed *= std::exp(-6.0f * dt);
      p.flipSpeed *= std::exp(-6.0f * dt);
    }
    p.angle += p.spinSpeed * dt;
    p.flip += p.flipSpeed * dt;
    GrowBounds(p);
    ++i;
  }

  if (!playing_ && count_ == 0 && stopAction != ParticleStopAction::None && emitted_ > 0) {
    if (stopAction == ParticleStopAction::Destroy) Destroy(&gameObject());
    else SetEnabled(false);
  }
}

float ParticleSystem::SizeOf(const Particle& p) const {
  const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  float s = p.size * (sizeOverLife.x + (sizeOverLife.y - sizeOverLife.x) * t);
  if (popIn > 0 && t < popIn) {
    const float u = t / popIn;
    s *= u * (2.0f - u);  // eases out: a quick pop, then settling
  }
  return std::max(s, 0.0f);
}

Color ParticleSystem::ColorOf(const Particle& p) const {
  const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  const Color tint = math::Lerp(startColor, endColor, t);
  Color c{p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b, p.color.a * tint.a};
  if (fadeOut > 0 && t > 1.0f - fadeOut) c.a *= 1.0f - math::SmoothStep(0, 1, (t - (1.0f - fadeOut)) / fadeOut);
  return c;
}

void ParticleSystem::ResetBounds() {
  boundsMin_ = Vec3(1);
  boundsMax_ = Vec3(-1);
}

void ParticleSystem::GrowBounds(const Particle& p) {
  const float r = p.size * std::max({sizeOverLife.x, sizeOverLife.y, 0.0f}) * 0.5f;
  if (boundsMin_.x > boundsMax_.x) {
    boundsMin_ = p.position - Vec3(r);
    boundsMax_ = p.position + Vec3(r);
    return;
  }
  boundsMin_ = glm::min(boundsMin_, p.position - Vec3(r));
  boundsMax_ = glm::max(boundsMax_, p.position + Vec3(r));
}

}  // namespace hx
