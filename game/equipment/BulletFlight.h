// BulletFlight: on the root of a bullet template, it flies the bullet straight along its
// heading at the template's speed and ends it when its time is up. The weapon gives a
// bullet its place, heading, size, tint and lifetime; whatever it touches on its way is up
// to the rest of the template (the shipped bullet is a trigger tagged "Trap", so an enemy
// it touches dies). An ended bullet goes back to the pool it came from, to be fired again,
// or is destroyed when it has none.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Record.h"
#include "engine/core/Ref.h"

namespace hexpress {

class BulletPool;

class BulletFlight : public hx::Component {
  HX_TYPE(BulletFlight, hx::Component)

 public:
  float speed = 12;  // world units per second

  static void Describe(auto& t) { t.Field("speed", &BulletFlight::speed); }

  // From now on the bullet lives `lifetime` seconds; then it goes back to `pool` (made from
  // `bullet`), or is destroyed when there is no pool.
  void Launch(float lifetime, BulletPool* pool, const hx::Template* bullet);
  const hx::Template* GetTemplate() const { return _template; }
  float GetAge() const { return _age; }
  // Launched and not yet ended: a bullet kept in a pool stands still and out of sight.
  bool IsFlying() const { return _flying; }

  void Update() override;

 private:
  void End();

  float _age = 0;
  float _lifetime = 0;  // 0: lives until something else ends it
  bool _flying = true;  // a copy of the template flies until it is given a lifetime and ends
  hx::Ref<hx::Component> _pool;
  const hx::Template* _template = nullptr;
};

}  // namespace hexpress
