// The scene's surroundings: sky gradient, ambient light, distance fog and shadow reach.
// Environment is the plain set of values; a RenderSettings component in a scene carries
// them as data, and without one the renderer's defaults (a clear, bright day) apply.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EnabledList.h"

namespace hx {

struct Environment {
  Color skyTopColor{0.36f, 0.64f, 0.95f, 1};
  Color skyHorizonColor{0.80f, 0.91f, 0.98f, 1};
  Color groundColor{0.72f, 0.80f, 0.70f, 1};  // below the horizon, far away
  // Light from the sky above and bounced from the ground below (a hemisphere).
  // With the default sun these keep a lit top face at about its authored colour and a wall
  // turned away from the sun bright enough to read.
  Color ambientSkyColor{0.50f, 0.54f, 0.62f, 1};
  Color ambientGroundColor{0.42f, 0.40f, 0.36f, 1};
  bool fog = true;
  Color fogColor{0.80f, 0.91f, 0.98f, 1};
  float fogStart = 30;  // depth in front of the camera where fog begins
  float fogEnd = 110;
  float shadowDistance = 45;  // depth in front of the camera; shadows fade out towards it
};

class RenderSettings : public Component, public Environment {
  HX_TYPE(RenderSettings, Component)

 public:
  static void Describe(auto& t) {
    t.Field("skyTopColor", &RenderSettings::skyTopColor);
    t.Field("skyHorizonColor", &RenderSettings::skyHorizonColor);
    t.Field("groundColor", &RenderSettings::groundColor);
    t.Field("ambientSkyColor", &RenderSettings::ambientSkyColor);
    t.Field("ambientGroundColor", &RenderSettings::ambientGroundColor);
    t.Field("fog", &RenderSettings::fog);
    t.Field("fogColor", &RenderSettings::fogColor);
    t.Field("fogStart", &RenderSettings::fogStart);
    t.Field("fogEnd", &RenderSettings::fogEnd);
    t.Field("shadowDistance", &RenderSettings::shadowDistance);
  }

  // The first enabled one, or nullptr.
  static RenderSettings* active();

  void OnEnable() override;
  void OnDisable() override;

 private:
  EnabledList<RenderSettings>::Slot enabled_;
};

}  // namespace hx
