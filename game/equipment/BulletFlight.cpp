// BulletFlight: the straight flight.
#include "game/equipment/BulletFlight.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace hexpress {

void BulletFlight::Update() {
  hx::Transform& t = transform();
  t.SetPosition(t.position() + t.forward() * (speed * hx::Time::DeltaTime()));
}

}  // namespace hexpress
