// Random start points of an object's animations.
#include "game/ambient/RandomAnimation.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/core/Random.h"

namespace hexpress {

// Each animation gets its own random point, a fraction from 0 to 1 of its length, and a missing
// component is skipped.
void RandomAnimation::Start() {
  if (auto* animator = GetComponent<hx::Animator>()) {
    const std::string state = animator->currentStateName();
    // Playing the current state by name restarts it, so an empty name leaves the animator alone.
    if (!state.empty()) animator->Play(state, 0, hx::Random::Range(0.0f, 1.0f));
  }
  if (auto* player = GetComponent<hx::ClipPlayer>(); player && player->clip) {
    player->Play();
    player->SetNormalizedTime(hx::Random::Range(0.0f, 1.0f));
  }
}

}  // namespace hexpress
