// CameraController: keeps the camera at its authored offset from the courier, smoothed
// per physics step and held within a radius of the world origin. The camera's authored
// position is read as that offset, so the scene places the camera as if the courier stood
// at the origin.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace hexpress {

class CameraController : public hx::Component {
  HX_TYPE(CameraController, hx::Component)

 public:
  hx::Ref<hx::GameObject> player;
  float lerpFactor = 0.1f;  // share of the remaining way per physics step, clamped to 0..1
  float Radius = 50;        // farthest the camera goes from the world origin
  hx::Vec3 difference{0};   // courier minus camera, fixed on the first frame
  hx::Vec3 startPos{0};

  // One follow step.
  void Follow();

  void Start() override;
  void FixedUpdate() override { Follow(); }

  static void Describe(auto& t) {
    t.Field("player", &CameraController::player);
    t.Field("lerpFactor", &CameraController::lerpFactor, {0, 1});
    t.Field("Radius", &CameraController::Radius, {0, 10000});
  }

 private:
  hx::Vec3 _clampedPosition{0};
  hx::Ref<hx::Transform> _transform;
};

}  // namespace hexpress
