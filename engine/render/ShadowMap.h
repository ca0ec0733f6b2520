// ShadowMap: the sun's depth picture and how it is placed. Fit() frames the part of the
// main camera's view within the shadow distance and within the height the scene occupies
// (a camera looking down sees the ground long before the shadow distance), as seen from
// the sun, snapped to whole texels so shadow edges stay still while the camera glides.
// Renderer-internal.
#pragma once

#include <cstdint>

#include "engine/math/Math.h"

namespace hx {

class Camera;

struct ShadowView {
  Mat4 lightView;   // world to light space: +z along the sunlight
  Vec2 lo, hi;      // light-space x, y covered
  float texel = 0;  // world size of one shadow texel
  Vec2 depth;       // light-space z range of the receivers in view
};

class ShadowMap {
 public:
  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  static ShadowView Fit(const Camera& camera, Vec3 lightForward, float distance, Vec2 heightRange, int mapSize);
  // Light projection for a fitted view once the casters' depth range is known.
  static Mat4 Projection(const ShadowView& view, Vec2 casterDepth);

  // Creates the depth texture (and its framebuffer) at this size if needed.
  void Ensure(int size);
  // Binds its framebuffer and clears it for drawing.
  void BeginDraw();
  uint32_t texture() const { return texture_; }
  int size() const { return size_; }
  void Release();

 private:
  int size_ = 0;
  uint32_t generation_ = 0;
  uint32_t fbo_ = 0, texture_ = 0;
};

}  // namespace hx
