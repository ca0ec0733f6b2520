// ScenePass: the GL side of drawing the 3D scene: the lit programs (flat colour and
// textured, each without shadows, with one lookup or with four), the shadow caster and sky
// programs, the per-frame instance buffer and the
// instanced draw of a run of batches. The renderer decides what to draw and where; this
// draws it. Renderer-internal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/GlShader.h"
#include "engine/render/QualityLadder.h"
#include "engine/render/RenderQueue.h"

namespace hx {

struct Environment;

// The sun as the lit programs see it.
struct SunLight {
  Vec3 toSun{0, 1, 0};  // unit, towards the sun
  Vec3 color{1};        // colour times intensity
  float shadowStrength = 0.6f;
};

class ScenePass {
 public:
  ScenePass() = default;
  ~ScenePass();
  ScenePass(const ScenePass&) = delete;
  ScenePass& operator=(const ScenePass&) = delete;

  // Builds the programs and buffers after a new context, and the lit programs and the
  // shadow casters' program for this kind of shadow (besides the lit ones without, which
  // draw what receives none) the first time it is asked for; built programs are kept.
  // False when a program failed.
  bool Ensure(ShadowKind shadows);
  // Hands the programs Ensure(shadows) builds in a new context to the driver early
  // (GlShader::Prepare), so that the first Ensure finds them compiled.
  void Prepare(ShadowKind shadows) const;
  void Release();

  // Sends the frame's instances; batches refer to them by index.
  void Upload(const std::vector<InstanceData>& instances);
  // Frame constants: light, ambient, fog and the shadow map (0 size: no shadows).
  void SetFrame(const Environment& env, const SunLight& sun, const Mat4& shadowMatrix, float normalOffset,
                uint32_t shadowTexture, int shadowSize);
  // Whether mip-mapped textures blend two mip levels (their own sampling) or read one
  // (a sampler object of the pass's, bound for them while they draw).
  void SetTrilinear(bool trilinear) { trilinear_ = trilinear; }
  // fog false: this view draws without the frame's fog.
  void SetView(const Mat4& viewProjection, Vec3 cameraPosition, Vec3 cameraForward, bool fog = true);

  // Draw calls and triangles are added to the counters. Batches that receive shadows use
  // the programs of this kind; the rest, and all with ShadowKind::None, the ones without.
  void DrawLit(const std::vector<DrawBatch>& batches, size_t first, size_t count, ShadowKind shadows, int& drawCalls,
               int64_t& triangles);
  void DrawCasters(const std::vector<DrawBatch>& batches, const Mat4& lightViewProjection, int& drawCalls,
                   int64_t& triangles);
  // The sky behind what is drawn (depth test against the far plane, no depth writes).
  void DrawSky(const Environment& env, const SunLight& sun, const Mat4& viewProjection, Vec3 cameraPosition,
               int& drawCalls, int64_t& triangles);

  // A 1x1 white texture, for draws without one.
  uint32_t whiteTexture() const { return white_; }
  // Lit programs compiled in this context (benchmarks and tests of start-up work).
  int litProgramsBuilt() const;
  // Every program of the pass compiled in this context: the lit ones, the sky's and the
  // shadow casters' (only once a level draws shadows).
  int programsBuilt() const;

 private:
  struct Lit {
    GlShader shader;
    int viewProjection, shadowMatrix, normalOffset, mainTexture, shadowMap, sunDirection, sunColor, ambientSky,
        ambientGround, cameraPosition, cameraForward, fogColor, fog, shadowFade, shadowTexel, shadowStrength;
    bool Build(const std::string& name, const std::string& defines);
  };
  static constexpr int kShadowKinds = 3;
  Lit& LitFor(ShadowKind shadows, bool textured) { return lit_[int(shadows)][textured ? 1 : 0]; }
  bool BuildLit(ShadowKind shadows);
  bool BuildDepth();
  // Binds the mesh and points the instance attributes at the batch's slice.
  void BindBatch(const DrawBatch& b);

  uint32_t generation_ = 0;
  Vec2 fogLine_{0, 0};          // the frame's fog ramp, given to each view that has fog
  Lit lit_[kShadowKinds][2]{};  // by shadow kind, then plain and textured
  GlShader depth_, sky_;
  int depthViewProjection_ = -1;
  struct {
    int inverseViewProjection, cameraPosition, skyTop, skyHorizon, ground, sunDirection, sunColor, grid;
  } sky{};
  uint32_t instanceBuffer_ = 0;
  size_t instanceCapacity_ = 0;
  uint32_t emptyVao_ = 0;
  uint32_t white_ = 0;
  uint32_t bilinear_ = 0;  // sampler: linear within the nearest mip level
  bool trilinear_ = true;
};

}  // namespace hx
