// Registration of the animation module's types.
#include "engine/animation/RegisterAnimationTypes.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/ClipPlayer.h"

namespace hx {

// Adds the module's types to the type registry; App::SetUp calls this before LoadSceneNow, so they
// are registered when the first scene loads.
void RegisterAnimationTypes() {
  TypeRegistry::Register<AnimationClip>();
  TypeRegistry::Register<AnimatorController>();
  TypeRegistry::Register<Animator>();
  TypeRegistry::Register<ClipPlayer>();
}

}  // namespace hx
