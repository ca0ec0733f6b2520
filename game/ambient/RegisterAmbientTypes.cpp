// Every scene-nameable type of the ambient world, in one place.
#include "game/ambient/RegisterAmbientTypes.h"

#include "engine/animation/RegisterAnimationTypes.h"
#include "engine/core/Reflect.h"
#include "game/ambient/BuoyAnimation.h"
#include "game/ambient/FishAnimation.h"
#include "game/ambient/InfinityTrajectory.h"
#include "game/ambient/PulsAnimation.h"
#include "game/ambient/RandomAnimation.h"
#include "game/ambient/RotateAnimation.h"
#include "game/ambient/Route.h"
#include "game/ambient/SkaterController.h"
#include "game/ambient/TrainController.h"
#include "game/ambient/TreeAnimation.h"

namespace hexpress {

void RegisterAmbientTypes() {
  // The skaters and props are animated by the engine's players: content that names ours
  // names those too, whoever set the engine up.
  hx::RegisterAnimationTypes();
  using hx::TypeRegistry;
  TypeRegistry::Register<Route>();
  TypeRegistry::Register<SkaterController>();
  TypeRegistry::Register<TrainController>();
  TypeRegistry::Register<TreeAnimation>();
  TypeRegistry::Register<FishAnimation>();
  TypeRegistry::Register<BuoyAnimation>();
  TypeRegistry::Register<PulsAnimation>();
  TypeRegistry::Register<RotateAnimation>();
  TypeRegistry::Register<RandomAnimation>();
  TypeRegistry::Register<InfinityTrajectory>();
}

}  // namespace hexpress
