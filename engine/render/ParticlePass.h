// ParticlePass: the GL side of particles. Once a frame it packs the live particles of every
// enabled ParticleSystem into one instance buffer (position and size, colour, turn); each
// screen camera then draws each system whose bounds it sees in one instanced call of
// camera-facing quads, after the scene's transparent objects, depth-tested but not writing
// depth. The shapes (soft disc, paper confetti, star, ring) are drawn by the fragment
// program, so no texture is needed. For a software rasteriser, which runs its vertex
// pipeline once per instance, each particle's data is written once per corner instead and
// a system is one plain draw. Renderer-internal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/GlShader.h"

namespace hx {

struct Frustum;
class ParticleSystem;

class ParticlePass {
 public:
  ParticlePass() = default;
  ~ParticlePass();
  ParticlePass(const ParticlePass&) = delete;
  ParticlePass& operator=(const ParticlePass&) = delete;

  // Packs and uploads this frame's particles; returns the systems with any. perCorner: each
  // particle once per corner, drawn without instancing.
  size_t Prepare(bool perCorner = false);
  // Hands the pass's program to the driver early (GlShader::Prepare).
  static void PrepareShader();
  // Draws the prepared systems the frustum sees on the layers in cullingMask; adds to the
  // counters.
  void Draw(const Frustum& frustum, uint32_t cullingMask, const Mat4& viewProjection, Vec3 cameraRight, Vec3 cameraUp,
            int& drawCalls, int64_t& triangles);
  void Release();
  // Builds the program and buffers after a new context (Prepare does it too); false when
  // the program failed.
  bool Ensure();

  struct Instance {
    Vec4 positionSize;  // world position, size across
    Color color;
    Vec4 turn;  // angle (radians), confetti width (cos of its flip), 0, 0
  };
  // The packing, without GL (tests): instances of every system with particles, one run each.
  struct Run {
    const ParticleSystem* system;
    uint32_t first, count;
    Vec3 boundsMin, boundsMax;
    int32_t shape, blend;
  };
  static void Pack(std::vector<Instance>& instances, std::vector<Run>& runs);
  // Six copies of each instance, one per corner of its quad (two triangles).
  static constexpr uint32_t kCorners = 6;
  static void PerCorner(const std::vector<Instance>& instances, std::vector<Instance>& corners);

 private:
  GlShader shader_;
  int uViewProjection_ = -1, uCameraRight_ = -1, uCameraUp_ = -1, uShape_ = -1;
  uint32_t vao_ = 0, buffer_ = 0;
  size_t capacity_ = 0;
  uint32_t generation_ = 0;
  std::vector<Instance> instances_, corners_;  // keep their capacity from frame to frame
  std::vector<Run> runs_;
  bool perCorner_ = false;
};

}  // namespace hx
