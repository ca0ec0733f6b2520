// Every scene-nameable type of the equipment, in one place.
#include "game/equipment/RegisterEquipmentTypes.h"

#include "engine/core/Reflect.h"
#include "game/equipment/BikeAnimation.h"
#include "game/equipment/BulletFlight.h"
#include "game/equipment/BulletPool.h"
#include "game/equipment/CourierEquipment.h"
#include "game/equipment/CourierRidesConfig.h"
#include "game/equipment/RollerSkatesAnimation.h"
#include "game/equipment/SkateboardAnimation.h"
#include "game/equipment/UnitAnimation.h"
#include "game/equipment/VehicleView.h"
#include "game/equipment/WeaponSkinSettings.h"
#include "game/equipment/WeaponView.h"

namespace hexpress {

// Enters the body animation, the rolling gear, the weapon, bullet and vehicle types and the
// courier's own into the engine's type registry, one call for each type.
void RegisterEquipmentTypes() {
  using hx::TypeRegistry;
  TypeRegistry::Register<UnitAnimation>();
  // The skates and the skateboard derive from this type and call its Describe before adding their
  // own fields.
  TypeRegistry::Register<VehicleAnimation>();
  TypeRegistry::Register<BikeAnimation>();
  TypeRegistry::Register<RollerSkatesAnimation>();
  TypeRegistry::Register<SkateboardAnimation>();
  TypeRegistry::Register<WeaponSkinSettings>();
  TypeRegistry::Register<WeaponView>();
  TypeRegistry::Register<BulletFlight>();
  TypeRegistry::Register<BulletPool>();
  TypeRegistry::Register<VehicleView>();
  // A record, not a component: CourierEquipment points to it through its rides field. Its
  // CourierRide entries are plain models held by value and have no line here.
  TypeRegistry::Register<CourierRidesConfig>();
  TypeRegistry::Register<CourierEquipment>();
}

}  // namespace hexpress
