// ParticlePass: packing, the particle program and the per-system draws.
#include "engine/render/ParticlePass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderQueue.h"

namespace hx {

namespace {

// Six corners of a quad from gl_VertexID, turned about the view axis and stretched by the
// confetti's flip; the shape is cut out per pixel from the quad's local coordinates.
const char* const kParticleVertex = R"(
layout(location = 0) in vec4 iPositionSize;
layout(location = 1) in vec4 iColor;
layout(location = 2) in vec4 iTurn;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform int uShape;
out vec2 vLocal;
out vec4 vColor;
void main() {
  int corner = gl_VertexID;
  float cx = (corner == 1 || corner == 2 || corner == 4) ? 1.0 : -1.0;
  float cy = (corner == 2 || corner == 4 || corner == 5) ? 1.0 : -1.0;
  vLocal = vec2(cx, cy);
  vec2 extent = vec2(0.5 * iPositionSize.w);
  vec4 color = iColor;
  if (uShape == 1) {
    // A strip of paper turning over: its width follows the flip, its back is darker.
    extent *= vec2(max(abs(iTurn.y), 0.08), 0.6);
    color.rgb *= 0.62 + 0.38 * abs(iTurn.y) + (iTurn.y < 0.0 ? -0.08 : 0.0);
  }
  float c = cos(iTurn.x), s = sin(iTurn.x);
  vec2 p = vec2(cx * extent.x, cy * extent.y);
  p = vec2(c * p.x - s * p.y, s * p.x + c * p.y);
  vec3 world = iPositionSize.xyz + uCameraRight * p.x + uCameraUp * p.y;
  vColor = color;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* const kParticleFragment = R"(
uniform int uShape;
in vec2 vLocal;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
  float r = length(vLocal);
  float a;
  if (uShape == 1) {
    a = 1.0;
  } else if (uShape == 2) {
    // A four-pointed glint with a bright core.
    vec2 q = abs(vLocal);
    float star = sqrt(q.x) + sqrt(q.y);
    a = (1.0 - smoothstep(0.55, 1.0, star)) + 0.6 * (1.0 - smoothstep(0.0, 0.45, r));
  } else if (uShape == 3) {
    a = 1.0 - smoothstep(0.0, 0.18, abs(r - 0.78));
  } else {
    a = 1.0 - smoothstep(0.55, 1.0, r);
  }
  a = clamp(a, 0.0, 1.0) * vColor.a;
  if (a <= 0.004) discard;
  fragColor = vec4(vColor.rgb, a);
}
)";

}  // namespace

ParticlePass::~ParticlePass() { Release(); }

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

bool ParticlePass::Ensure() {
  if (vao_ && generation_ == RenderContext::generation()) return shader_.ok();
  vao_ = buffer_ = 0;
  capacity_ = 0;
  generation_ = RenderContext::generation();
  if (shader_.Build("particles", kParticleVertex, kParticleFragment)) {
    uViewProjection_ = shader_.Uniform("uViewProjection");
    uCameraRight_ = shader_.Uniform("uCameraRight");
    uCameraUp_ = shader_.Uniform("uCameraUp");
    uShape_ = shader_.Uniform("uShape");
  }
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  return shader_.ok();
}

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
    const auto count = static_cast<uint32_t>(instances.size()) - first;
    if (count == 0) continue;
    runs.push_back({system, first, count, system->boundsMin(), system->boundsMax(), static_cast<int32_t>(system->shape),
                    static_cast<int32_t>(system->blend)});
  }
}

size_t ParticlePass::Prepare() {
  // Built on the first frame even with nothing to draw: the first burst must not stall
  // on compiling its program.
  if (!Ensure()) return 0;
  Pack(instances_, runs_);
  if (runs_.empty()) return 0;
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const size_t bytes = instances_.size() * sizeof(Instance);
  if (bytes > capacity_) {  // grows only, so bursts after the first re-use it
    capacity_ = std::max(bytes * 2, size_t(16 * 1024));
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), instances_.data());
  return runs_.size();
}

void ParticlePass::Draw(const Frustum& frustum, const Mat4& viewProjection, Vec3 cameraRight, Vec3 cameraUp,
                        int& drawCalls, int64_t& triangles) {
  if (runs_.empty() || !shader_.ok()) return;
  shader_.Use();
  glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(uCameraRight_, 1, glm::value_ptr(cameraRight));
  glUniform3fv(uCameraUp_, 1, glm::value_ptr(cameraUp));
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  for (GLuint i = 0; i < 3; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribDivisor(i, 1);
  }
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  int blend = -1;
  for (const Run& run : runs_) {
    const Vec3 centre = (run.boundsMin + run.boundsMax) * 0.5f;
    if (!frustum.Intersects(centre, glm::length(run.boundsMax - centre))) continue;
    if (run.blend != blend) {
      blend = run.blend;
      if (blend == static_cast<int>(ParticleBlend::Additive))
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    glUniform1i(uShape_, run.shape);
    const size_t base = size_t(run.first) * sizeof(Instance);
    const GLsizei stride = sizeof(Instance);
    for (GLuint i = 0; i < 3; ++i)
      glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + i * sizeof(Vec4)));
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(run.count));
    ++drawCalls;
    triangles += int64_t(run.count) * 2;
  }
  for (GLuint i = 0; i < 3; ++i) {
    glVertexAttribDivisor(i, 0);
    glDisableVertexAttribArray(i);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
}

}  // namespace hx
