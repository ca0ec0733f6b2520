// Light: the sun. One directional light shines along its transform's forward and casts the
// scene's soft shadows; with none in the scene the renderer keeps a default afternoon sun.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnabledList.h"

namespace hx {

class Light : public Component {
  HX_TYPE(Light, Component)

 public:
  Color color{1.0f, 0.96f, 0.88f, 1};
  float intensity = 0.7f;  // with the default ambient, a sunlit top face shows its own colour
  bool shadows = true;
  float shadowStrength = 0.6f;  // 0: no shadow, 1: shadowed ground gets ambient light only

  static void Describe(auto& t) {
    t.Field("color", &Light::color);
    t.Field("intensity", &Light::intensity);
    t.Field("shadows", &Light::shadows);
    t.Field("shadowStrength", &Light::shadowStrength);
  }

  // The first enabled light, or nullptr.
  static Light* sun();

  void OnEnable() override;
  void OnDisable() override;

 private:
  EnabledList<Light>::Slot enabled_;
};

}  // namespace hx
