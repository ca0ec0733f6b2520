// FishAnimation: a fish wags its tail, and its body swings a little the other way, at a
// speed picked from the scene data on the first frame.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace hexpress {

class FishAnimation : public hx::Component {
  HX_TYPE(FishAnimation, hx::Component)

 public:
  hx::Ref<hx::Transform> body;
  hx::Ref<hx::Transform> tail;
  std::vector<float> rotSpeeds;  // radians per second
  float index = 0;
  float _amplitudeY = 45;  // degrees
  float _rotSpeedY = 0;

  static void Describe(auto& t) {
    t.Field("body", &FishAnimation::body);
    t.Field("tail", &FishAnimation::tail);
    t.Field("rotSpeeds", &FishAnimation::rotSpeeds);
  }

  void Start() override;
  void Update() override;
};

}  // namespace hexpress
