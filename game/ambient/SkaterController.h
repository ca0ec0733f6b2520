// SkaterController: a skater riding a route of the city. It finds its route by name, rolls
// from waypoint to waypoint, starts one of its trick animations at a waypoint named "trick"
// and ends it at one named "skate". A tap on the skater (it needs a collider) speeds it up
// for a moment and makes it bounce in size; a tap during that boost does nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"
#include "game/ambient/Route.h"

namespace hexpress {

// Which skater this is; nothing reads it.
enum class hostageEnum : int32_t { SkaterA = 0, SkaterB = 1 };
inline const hx::EnumInfo& DescribeEnum(hostageEnum*) {
  static const hx::EnumInfo e{"hostageEnum", {{"SkaterA", 0}, {"SkaterB", 1}}};
  return e;
}

class SkaterController : public hx::Component {
  HX_TYPE(SkaterController, hx::Component)

 public:
  hostageEnum HostageEnum = hostageEnum::SkaterA;
  hx::Ref<hx::Animator> skaterAnimator;       // found on the first frame
  hx::Ref<hx::MeshRenderer> hostageRenderer;  // found on the first frame
  std::string texture;                        // the renderer's main texture then
  float scaleStart = 0.6f;
  hx::Ref<Route> routeScript;  // found on the first frame by routeName
  int32_t CurrentWayPointID = 0;
  // Travel speed is transitionSpeedBase x transitionSpeed units per second; the turn each
  // frame is the fraction delta time x rotationSpeedBase x rotationSpeed.
  float transitionSpeedBase = 2;
  float transitionSpeed = 1;
  float transitionGoalSpeed = 2;
  float rotationSpeedBase = 4;
  float rotationSpeed = 1;
  float rotationGoalSpeed = 2;
  float animationSpeed = 1;
  float animationGoalSpeed = 2;
  float reachDistance = 0.5f;
  std::string routeName = "_skateRouteA";
  bool isSpeeded = false;
  std::string trick = "null";
  std::vector<std::string> tricks{"trickA", "trickB", "trickC"};

  static void Describe(auto& t) {
    t.Field("HostageEnum", &SkaterController::HostageEnum);
    t.Field("CurrentWayPointID", &SkaterController::CurrentWayPointID);
    t.Field("transitionSpeedBase", &SkaterController::transitionSpeedBase);
    t.Field("transitionSpeed", &SkaterController::transitionSpeed);
    t.Field("transitionGoalSpeed", &SkaterController::transitionGoalSpeed);
    t.Field("rotationSpeedBase", &SkaterController::rotationSpeedBase);
    t.Field("rotationSpeed", &SkaterController::rotationSpeed);
    t.Field("rotationGoalSpeed", &SkaterController::rotationGoalSpeed);
    t.Field("animationSpeed", &SkaterController::animationSpeed);
    t.Field("animationGoalSpeed", &SkaterController::animationGoalSpeed);
    t.Field("reachDistance", &SkaterController::reachDistance);
    t.Field("routeName", &SkaterController::routeName);
    t.Field("tricks", &SkaterController::tricks);
  }

  // The animation parameter "speed".
  void SetAnimationSpeed(float _animationSpeed);
  // The animation bool named by `trick`.
  void SetAnimationBool(bool _boolState);
  // Tints the renderer's own material with hue 0 at this saturation and value, and gives it
  // this main texture.
  void Material(float _sat, float _val, const std::string& _texture);

  hx::Routine CoroutineAnimateSpeed();
  hx::Routine CoroutineAnimateScale();

  void Start() override;
  void Update() override;
  void OnMouseUpAsButton() override;

 private:
  static constexpr float kStartScales[] = {0.6f};
  bool noTricksTold_ = false;  // a skater on a loop reaches its trick waypoints every lap
};

}  // namespace hexpress
