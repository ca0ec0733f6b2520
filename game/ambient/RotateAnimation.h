// RotateAnimation: an object swings about its vertical axis, _amplRotY degrees either way.
// Its clock starts at 45 seconds, so it does not start at the middle of its swing.
#pragma once

#include "engine/core/Component.h"

namespace hexpress {

class RotateAnimation : public hx::Component {
  HX_TYPE(RotateAnimation, hx::Component)

 public:
  float _speedRotY = 0.5f;  // radians per second
  float _amplRotY = 60;     // degrees
  float index = 45;

  static void Describe(auto& t) {
    t.Field("_speedRotY", &RotateAnimation::_speedRotY);
    t.Field("_amplRotY", &RotateAnimation::_amplRotY);
  }

  void RotateInShop();
  void Update() override;
};

}  // namespace hexpress
