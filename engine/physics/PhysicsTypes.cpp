// The physics component types scene data may name.
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace hx {

void RegisterPhysicsTypes() {
  TypeRegistry::Register<Collider>();
  TypeRegistry::Register<BoxCollider>();
  TypeRegistry::Register<Rigidbody>();
}

}  // namespace hx
