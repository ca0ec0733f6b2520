// RandomAnimation: on the first frame, restarts whatever its object's animations are
// playing at a random point of them, so copies of one decorative object do not move in
// step: the Animator's current state, and the ClipPlayer's default clip.
#pragma once

#include "engine/core/Component.h"

namespace hexpress {

class RandomAnimation : public hx::Component {
  HX_TYPE(RandomAnimation, hx::Component)

 public:
  void Start() override;
};

}  // namespace hexpress
