// The boosts' scene-data types.
#include "game/boosts/RegisterBoostTypes.h"

#include "engine/core/Reflect.h"
#include "game/boosts/BoostsController.h"
#include "game/boosts/BoostsView.h"

namespace hexpress {

// Makes both boost components known to the type registry, so that scene data can name them.
void RegisterBoostTypes() {
  hx::TypeRegistry::Register<BoostsController>();
  hx::TypeRegistry::Register<BoostsView>();
}

}  // namespace hexpress
