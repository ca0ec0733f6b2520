// The clamp, and the city folder's type registration.
#include "game/city/CityBounds.h"

#include "game/city/AirportView.h"
#include "game/city/BuildingView.h"
#include "game/city/DoAnimations.h"
#include "game/city/GroundController.h"
#include "game/city/GroundSurface.h"
#include "game/city/HexagonView.h"
#include "game/city/LivingHouseView.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace hexpress {

void CityBounds::Clamp() {
  // The bounds are Vec2, so their y is compared with the world z. With the default limits, a
  // courier at x 12, z -3 is put back to x 10, z -3.
  hx::Vec3 p = transform().position();
  // std::clamp needs its low limit first; taking min and max of each pair lets the corners be
  // authored in either order.
  hx::Vec3 c{std::clamp(p.x, std::min(min.x, max.x), std::max(min.x, max.x)), p.y,
             std::clamp(p.z, std::min(min.y, max.y), std::max(min.y, max.y))};
  // Inside the rectangle the transform is not written at all.
  if (c != p) transform().SetPosition(c);
}

void RegisterCityTypes() {
  hx::TypeRegistry::Register<CityBounds>();
  hx::TypeRegistry::Register<DoAnimations>();
  hx::TypeRegistry::Register<BuildingView>();
  hx::TypeRegistry::Register<AirportView>();
  hx::TypeRegistry::Register<LivingHouseView>();
  hx::TypeRegistry::Register<HexagonView>();
  hx::TypeRegistry::Register<GroundController>();
  hx::TypeRegistry::Register<GroundSurface>();
}

}  // namespace hexpress
