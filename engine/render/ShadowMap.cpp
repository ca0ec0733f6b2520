// Shadow map fitting and its depth texture. The texture compares in hardware
// (sampler2DShadow) with linear filtering, so each lookup is already a 2x2 PCF.
#include "engine/render/ShadowMap.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/AllocCounter.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GlSampling.h"
#include "engine/render/RenderContext.h"

namespace hx {

// Works out where the sun's shadow camera goes and owns the depth texture it draws into. Fit turns
// the main camera's view slice into a light-space square, and Projection widens that square's
// depth range by the casters to give the matrix for drawing and lookups. Ensure must have run in
// the current context before BeginDraw, which leaves the shadow framebuffer bound for the casters'
// draws. Fit and Projection touch no GL state, so they also work without a context.
ShadowView ShadowMap::Fit(const Camera& camera, Vec3 lightForward, float distance, Vec2 heightRange, int mapSize) {
  ShadowView v;
  // LookRotation needs an up vector that isn't parallel to the light; within about 8 degrees of
  // vertical the world's up is too close to it.
  const Vec3 up = std::abs(lightForward.y) > 0.99f ? math::kForward : math::kUp;
  const Quat rot = math::LookRotation(lightForward, up);
  // The conjugate of a unit quaternion is its inverse. With no translation, light space keeps the
  // world's origin, so the texel grid below isn't tied to the camera's position.
  v.lightView = glm::mat4_cast(glm::conjugate(rot));

  // The eight corners of the view slice.
  const Transform& t = camera.transform();
  const float nearD = std::max(camera.nearClipPlane, 0.01f);
  const float farD = std::max(std::min(camera.farClipPlane, distance), nearD + 0.01f);
  const float aspect = camera.aspect();
  const float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
  Vec3 corners[8];
  int n = 0;
  // Near corners land in 0 to 3 and far ones in 4 to 7, the order kEdges relies on.
  for (float d : {nearD, farD}) {
    const float h = camera.orthographic ? camera.orthographicSize : d * tanHalf;
    const float w = h * aspect;
    for (Vec2 s : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)})
      corners[n++] = t.position() + math::Rotate(t.rotation(), Vec3(s.x * w, s.y * h, d));
  }
  // Its part within the scene's height: each of the 12 edges clipped to the slab.
  static constexpr int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                        {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  const float yLo = heightRange.x, yHi = std::max(heightRange.y, heightRange.x + 0.01f);
  Vec3 lo(1e30f), hi(-1e30f);
  bool any = false;
  auto add = [&](Vec3 p) {
    const Vec3 l = Vec3(v.lightView * Vec4(p, 1));
    lo = glm::min(lo, l);
    hi = glm::max(hi, l);
    any = true;
  };
  for (const auto& e : kEdges) {
    Vec3 a = corners[e[0]], b = corners[e[1]];
    float t0 = 0, t1 = 1;
    const float dy = b.y - a.y;
    if (std::abs(dy) < 1e-6f) {
      if (a.y < yLo || a.y > yHi) continue;
    } else {
      // An edge from y 10 down to y -10 against a slab of 0 to 2 gives ta 0.5 and tb 0.4; swapped,
      // the part from 0.4 to 0.5 is kept.
      float ta = (yLo - a.y) / dy, tb = (yHi - a.y) / dy;
      if (ta > tb) std::swap(ta, tb);
      t0 = std::max(t0, ta);
      t1 = std::min(t1, tb);
      if (t0 > t1) continue;
    }
    add(a + (b - a) * t0);
    add(a + (b - a) * t1);
  }
  if (!any)  // the view misses the scene's height entirely: frame the whole slice
    for (const Vec3& c : corners) add(c);
  // A square of whole texels, its corner on the texel grid.
  const float size = std::max(std::max(hi.x - lo.x, hi.y - lo.y) * 1.02f, 0.01f);
  v.texel = size / float(std::max(mapSize, 1));
  const Vec2 centre = (Vec2(lo) + Vec2(hi)) * 0.5f;
  v.lo = glm::floor((centre - size * 0.5f) / v.texel) * v.texel;
  v.hi = v.lo + Vec2(size);
  v.depth = Vec2(lo.z, hi.z);
  return v;
}

Mat4 ShadowMap::Projection(const ShadowView& view, Vec2 casterDepth) {
  // Casters between the sun and the view still throw shadows into it, so they may pull the near
  // plane back. The far plane needs to reach no further than the receivers.
  const float zNear = std::min(view.depth.x, casterDepth.x) - 1.0f;
  const float zFar = view.depth.y + 1.0f;
  return glm::orthoLH_NO(view.lo.x, view.hi.x, view.lo.y, view.hi.y, zNear, zFar);
}

ShadowMap::~ShadowMap() { Release(); }

void ShadowMap::Release() {
  // GL names belong to the context that made them. After a context change the same numbers could
  // name other objects, so they are forgotten rather than deleted.
  if (RenderContext::available() && generation_ == RenderContext::generation()) {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (texture_) glDeleteTextures(1, &texture_);
  }
  fbo_ = texture_ = 0;
  size_ = 0;
}

void ShadowMap::Ensure(int size) {
  if (texture_ && generation_ == RenderContext::generation() && size == size_) return;
  if (generation_ != RenderContext::generation()) fbo_ = texture_ = 0;
  Release();
  generation_ = RenderContext::generation();
  size_ = size;
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  gl::SampleClamped(GL_LINEAR, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  // A lookup gives 1 where the tested depth is no further than the stored one, meaning lit.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  // With no colour attachment, desktop GL needs the draw and read buffers set to none for the
  // framebuffer to count as complete.
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ShadowMap::BeginDraw() {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, size_, size_);
  AllocCounter::InDriver gl;
  glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace hx
