// Makes the physics components creatable by name, for scene data and templates.
#pragma once

namespace hx {

void RegisterPhysicsTypes();

}  // namespace hx
