// The scene-nameable types of the equipment: the body animation of unit skins and the
// animations of the rolling gear under them.
#pragma once

namespace hexpress {

void RegisterEquipmentTypes();

}  // namespace hexpress
