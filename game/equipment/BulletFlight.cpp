// BulletFlight: the straight flight and the end of a bullet.
#include "game/equipment/BulletFlight.h"

#include "engine/core/Api.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/equipment/BulletPool.h"

namespace hexpress {

// Moves a bullet forward each frame and ends it once its age reaches its lifetime. Launch resets
// the age because a pooled bullet still carries that of its last flight. Ending clears the flying
// flag, so Update leaves a kept bullet where the pool put it.
void BulletFlight::Launch(float lifetime, BulletPool* pool, const hx::Template* bullet) {
  _age = 0;
  _lifetime = lifetime;
  _flying = true;
  _pool = pool;
  _template = bullet;
}

void BulletFlight::Update() {
  if (!_flying) return;
  const float dt = hx::Time::DeltaTime();
  hx::Transform& t = transform();
  t.SetPosition(t.position() + t.forward() * (speed * dt));
  _age += dt;
  // A lifetime of zero or less turns this check off.
  if (_lifetime > 0 && _age >= _lifetime) End();
}

void BulletFlight::End() {
  _lifetime = 0;
  _flying = false;
  if (auto* pool = static_cast<BulletPool*>(_pool.Get())) pool->Return(*this);
  else hx::Destroy(&gameObject());
}

}  // namespace hexpress
