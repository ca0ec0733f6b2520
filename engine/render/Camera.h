// Camera: a view of the scene. Camera space is left-handed like the world: +x right, +y up,
// +z forward into the picture. The projection maps that straight to GL's clip space (a
// left-handed perspective), so nothing in the content ever flips an axis. A camera draws to
// the screen, or into a RenderTarget when it has one (a texture the UI can show).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnabledList.h"
#include "engine/render/Ray.h"

namespace hx {

class RenderTarget;

// What a camera draws behind the scene.
enum class CameraClear : int32_t { Sky, SolidColor, DepthOnly };
inline const EnumInfo& DescribeEnum(CameraClear*) {
  static const EnumInfo e{"CameraClear", {{"Sky", 0}, {"SolidColor", 1}, {"DepthOnly", 2}}};
  return e;
}

class Camera : public Component {
  HX_TYPE(Camera, Component)

 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 500;
  CameraClear clearFlags = CameraClear::Sky;
  Color backgroundColor{0.55f, 0.75f, 0.95f, 1};
  bool isMain = false;  // or tag the object "MainCamera"
  float depth = 0;      // cameras draw in increasing depth; later ones on top
  bool orthographic = false;
  float orthographicSize = 5;  // half the view height, world units
  // Layer names (Layers) this camera draws; "Everything" stands for all of them, an empty
  // list for none. Picking through ScreenPointToRay ignores it.
  std::vector<std::string> cullingMask{"Everything"};
  bool fog = true;      // the scene's distance fog; off for a close-up at a scale the fog would swallow
  bool shadows = true;  // the sun's shadows: off, this view neither samples the map nor is the map fitted to it
  // Draws nothing at all, not even to the screen, until it has a target texture (a camera in
  // a popup template whose code gives it one); Camera::main() never picks it.
  bool waitForTarget = false;

  static void Describe(auto& t) {
    t.Field("fieldOfView", &Camera::fieldOfView, {1, 179});
    t.Field("nearClipPlane", &Camera::nearClipPlane, {0.001, 1000});
    t.Field("farClipPlane", &Camera::farClipPlane, {0.01, 100000});
    t.Field("clearFlags", &Camera::clearFlags);
    t.Field("backgroundColor", &Camera::backgroundColor);
    t.Field("isMain", &Camera::isMain);
    t.Field("depth", &Camera::depth);
    t.Field("orthographic", &Camera::orthographic);
    t.Field("orthographicSize", &Camera::orthographicSize, {0.001, 100000});
    t.LayerMask("cullingMask", &Camera::cullingMask);
    t.Field("fog", &Camera::fog);
    t.Field("shadows", &Camera::shadows);
    t.Field("waitForTarget", &Camera::waitForTarget);
  }

  // The first enabled camera marked main or tagged "MainCamera"; else the first enabled
  // camera drawing to the screen; nullptr when there is none. Cameras that wait for a
  // target are never main.
  static Camera* main();
  // Enabled cameras, in the order they were enabled.
  static const std::vector<Camera*>& All();

  // The layers of cullingMask as bits (Layers::Bit); names no object has used yet add none.
  uint32_t cullingBits() const;
  // Whether the renderer draws this camera this frame (waitForTarget holds it back).
  bool draws() const { return !waitForTarget || target_; }

  // Draws into `target` instead of the screen (nullptr: back to the screen).
  void SetTargetTexture(std::shared_ptr<RenderTarget> target) { target_ = std::move(target); }
  RenderTarget* targetTexture() const { return target_.get(); }

  // Size of what this camera draws into, in pixels.
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  // World to camera space (+z forward), the projection to GL clip space, and both.
  Mat4 worldToCameraMatrix() const;
  Mat4 projectionMatrix() const;
  Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  // Pixels from the bottom-left corner of the camera's target; z is the distance in front
  // of the camera along its forward axis (negative behind it).
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // x, y in [0, 1] across the target, z as above.
  Vec3 WorldToViewportPoint(Vec3 world) const;
  // The point at pixel (x, y) and distance z in front of the camera.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // From the near plane through the pixel.
  Ray ScreenPointToRay(Vec2 pixel) const;
  Ray ScreenPointToRay(Vec3 pixel) const { return ScreenPointToRay(Vec2(pixel)); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<RenderTarget> target_;
  EnabledList<Camera>::Slot enabled_;
};

}  // namespace hx
