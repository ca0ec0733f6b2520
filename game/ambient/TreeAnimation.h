// TreeAnimation: a tree sways about its base, each axis at an amplitude and speed picked
// from the scene data on the first frame (the x axis at half its amplitude), so trees of
// one look still sway apart.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace hexpress {

class TreeAnimation : public hx::Component {
  HX_TYPE(TreeAnimation, hx::Component)

 public:
  float index = 0;
  std::vector<float> amplitudes;  // degrees
  float _amplitudeX = 0, _amplitudeY = 0, _amplitudeZ = 0;
  std::vector<float> rotSpeeds;  // radians per second
  float _rotSpeedX = 0, _rotSpeedY = 0, _rotSpeedZ = 0;

  static void Describe(auto& t) {
    t.Field("amplitudes", &TreeAnimation::amplitudes);
    t.Field("rotSpeeds", &TreeAnimation::rotSpeeds);
  }

  void Start() override;
  void Update() override;
};

}  // namespace hexpress
