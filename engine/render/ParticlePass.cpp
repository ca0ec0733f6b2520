// ParticlePass: packing, the particle program's set-up and the per-system draws.
#include "engine/render/ParticlePass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/AllocCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Shaders.h"

namespace hx {

ParticlePass::~ParticlePass() { Release(); }

// The GL names are deleted only while the context that made them is current; after a context
// change they are just forgotten, since the same numbers could belong to other objects there.
// Everything is zeroed, so a second call does nothing and Ensure can build again.
void ParticlePass::Release() {
  if (RenderContext::available() && generation_ == RenderContext::generation()) {
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    shader_.Release();
  }
  vao_ = buffer_ = 0;
  capacity_ = 0;
  generation_ = 0;
}

void ParticlePass::PrepareShader() { GlShader::Prepare(shaders::kParticleVertex, shaders::kParticleFragment); }

bool ParticlePass::Ensure() {
  // vao_ is made below even when the program fails to build, so a failure is not retried every
  // frame, only after a new context or a Release.
  if (vao_ && generation_ == RenderContext::generation()) return shader_.ok();
  vao_ = buffer_ = 0;
  // Zero capacity makes the next upload allocate storage for the new buffer.
  capacity_ = 0;
  generation_ = RenderContext::generation();
  if (shader_.Build("particles", shaders::kParticleVertex, shaders::kParticleFragment)) {
    uViewProjection_ = shader_.Uniform("uViewProjection");
    uCameraRight_ = shader_.Uniform("uCameraRight");
    uCameraUp_ = shader_.Uniform("uCameraUp");
    uShape_ = shader_.Uniform("uShape");
  }
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  return shader_.ok();
}

// Each run is a contiguous range of the instances: two systems with 3 and 2 visible particles give
// first 0, count 3 and first 3, count 2.
void ParticlePass::Pack(std::vector<Instance>& instances, std::vector<Run>& runs) {
  instances.clear();
  runs.clear();
  for (const ParticleSystem* system : ParticleSystem::All()) {
    const size_t n = system->particleCount();
    if (n == 0) continue;
    const auto first = static_cast<uint32_t>(instances.size());
    const Particle* particles = system->particles();
    for (size_t i = 0; i < n; ++i) {
      const Particle& p = particles[i];
      const float size = system->SizeOf(p);
      const Color c = system->ColorOf(p);
      if (size <= 0 || c.a <= 0) continue;
      instances.push_back({Vec4(p.position, size), c, Vec4(p.angle, std::cos(p.flip), 0, 0)});
    }
    // Counted after the loop because invisible particles were skipped; a system left with none
    // gets no run.
    const auto count = static_cast<uint32_t>(instances.size()) - first;
    if (count == 0) continue;
    runs.push_back({system, first, count, system->boundsMin(), system->boundsMax(), static_cast<int32_t>(system->shape),
                    static_cast<int32_t>(system->blend)});
  }
}

void ParticlePass::PerCorner(const std::vector<Instance>& instances, std::vector<Instance>& corners) {
  corners.clear();
  // Instance k fills entries 6k to 6k + 5, which is why Draw multiplies a run's first and count by
  // kCorners.
  for (const Instance& i : instances) corners.insert(corners.end(), kCorners, i);
}

size_t ParticlePass::Prepare(bool perCorner) {
  // Built on the first frame even with nothing to draw: the first burst must not stall
  // on compiling its program.
  if (!Ensure()) return 0;
  Pack(instances_, runs_);
  if (runs_.empty()) return 0;
  // Draw must read the buffer in the layout uploaded here, so the choice is kept for it.
  perCorner_ = perCorner;
  if (perCorner) PerCorner(instances_, corners_);
  const std::vector<Instance>& sent = perCorner ? corners_ : instances_;
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const size_t bytes = sent.size() * sizeof(Instance);
  if (bytes > capacity_) {  // grows only, so bursts after the first re-use it
    // An instance is 48 bytes, so 100 of them (4800 bytes) allocate the 16 KB minimum, and 400
    // (19200 bytes) allocate 38400.
    capacity_ = std::max(bytes * 2, size_t(16 * 1024));
    AllocCounter::InDriver gl;
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
  }
  {
    AllocCounter::InDriver gl;
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), sent.data());
  }
  return runs_.size();
}

void ParticlePass::Draw(const Frustum& frustum, uint32_t cullingMask, const Mat4& viewProjection, Vec3 cameraRight,
                        Vec3 cameraUp, int& drawCalls, int64_t& triangles) {
  if (runs_.empty() || !shader_.ok()) return;
  shader_.Use();
  glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(uCameraRight_, 1, glm::value_ptr(cameraRight));
  glUniform3fv(uCameraUp_, 1, glm::value_ptr(cameraUp));
  glBindVertexArray(vao_);
  // glVertexAttribPointer records whichever buffer is bound here, so this has to precede the
  // pointer calls in the loop.
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // Divisor 0 steps the attributes once per vertex, for the six copies; 1 steps them once per
  // instance.
  const GLuint divisor = perCorner_ ? 0 : 1;
  for (GLuint i = 0; i < 3; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribDivisor(i, divisor);
  }
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  // Matches no mode, so the first run drawn sets the blend function and later ones only when
  // theirs differs.
  int blend = -1;
  for (const Run& run : runs_) {
    // The run holds a plain pointer to its system, so the system must stay alive from Prepare to
    // the last Draw of the frame.
    if (!(Layers::Bit(run.system->gameObject().layer()) & cullingMask)) continue;
    const Vec3 centre = (run.boundsMin + run.boundsMax) * 0.5f;
    // The sphere tested reaches the corners of the box: bounds from 0 to 2 on each axis give
    // centre 1 and radius about 1.73.
    if (!frustum.Intersects(centre, glm::length(run.boundsMax - centre))) continue;
    if (run.blend != blend) {
      blend = run.blend;
      if (blend == static_cast<int>(ParticleBlend::Additive))
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    glUniform1i(uShape_, run.shape);
    const GLsizei stride = sizeof(Instance);
    if (perCorner_) {
      // The corner is gl_VertexID modulo six: every run starts at a whole quad.
      for (GLuint i = 0; i < 3; ++i)
        glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(i * sizeof(Vec4)));
      AllocCounter::InDriver gl;
      glDrawArrays(GL_TRIANGLES, GLint(run.first * kCorners), GLsizei(run.count * kCorners));
    } else {
      // The instanced call has no first-instance argument, so the run is chosen by shifting the
      // attribute pointers: first 3 starts at byte 144.
      const size_t base = size_t(run.first) * sizeof(Instance);
      for (GLuint i = 0; i < 3; ++i)
        glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + i * sizeof(Vec4)));
      AllocCounter::InDriver gl;
      glDrawArraysInstanced(GL_TRIANGLES, 0, GLsizei(kCorners), GLsizei(run.count));
    }
    ++drawCalls;
    // Two triangles per particle, however the quads were submitted.
    triangles += int64_t(run.count) * 2;
  }
  // The attribute state returns to its defaults, then depth writes, blending and culling are set
  // to fixed values rather than to what was found, so callers must expect writes on, blending off
  // and culling on.
  for (GLuint i = 0; i < 3; ++i) {
    glVertexAttribDivisor(i, 0);
    glDisableVertexAttribArray(i);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
}

}  // namespace hx
