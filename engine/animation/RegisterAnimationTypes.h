// The scene-nameable types of the animation module: its two records (clips and state
// machines) and its two players.
#pragma once

namespace hx {

void RegisterAnimationTypes();

}  // namespace hx
