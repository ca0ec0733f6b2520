// Every scene-nameable type of the equipment, in one place.
#include "game/equipment/RegisterEquipmentTypes.h"

#include "engine/core/Reflect.h"
#include "game/equipment/BikeAnimation.h"
#include "game/equipment/RollerSkatesAnimation.h"
#include "game/equipment/SkateboardAnimation.h"
#include "game/equipment/UnitAnimation.h"

namespace hexpress {

void RegisterEquipmentTypes() {
  using hx::TypeRegistry;
  TypeRegistry::Register<UnitAnimation>();
  TypeRegistry::Register<VehicleAnimation>();
  TypeRegistry::Register<BikeAnimation>();
  TypeRegistry::Register<RollerSkatesAnimation>();
  TypeRegistry::Register<SkateboardAnimation>();
}

}  // namespace hexpress
