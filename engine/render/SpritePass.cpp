// The 2D pass. The vertex buffer only grows, so a steady HUD re-uses it every frame; the
// scene's copy takes six vertices after the queue's.
#include "engine/render/SpritePass.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstddef>

#include "engine/core/AllocCounter.h"
#include "engine/render/Draw2D.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Shaders.h"
#include "engine/render/Texture.h"

namespace hx {

// Draws the queued 2D batches, and first, when given a scene texture, copies that scene over the
// whole viewport. Draw merges the queue, has Ensure build the programs and buffers if the context
// is new, uploads the vertices and then issues one draw call per batch. All programs share one
// vertex shader, vertex layout and buffer, so switching between them needs only a Program::Use.
// The GL objects are tied to a context generation and are rebuilt when it changes.
SpritePass::~SpritePass() { Release(); }

void SpritePass::Release() {
  if (RenderContext::available() && generation_ == RenderContext::generation()) {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    sprite_.shader.Release();
    mask_.shader.Release();
    copy_.shader.Release();
  }
  vao_ = vbo_ = 0;
  capacity_ = 0;
  generation_ = 0;
}

// The locations are looked up once here, so Use does no lookups by name while drawing.
bool SpritePass::Program::Build(const char* name, const char* fragment) {
  if (!shader.Build(name, shaders::k2DVertex, fragment)) return false;
  uScreenSize = shader.Uniform("uScreenSize");
  uTexture = shader.Uniform("uTexture");
  return true;
}

// Uniforms go to the program in use, so the shader is bound first. Texture unit 0 matches the unit
// Draw makes active.
void SpritePass::Program::Use(int width, int height) const {
  shader.Use();
  glUniform2f(uScreenSize, float(width), float(height));
  glUniform1i(uTexture, 0);
}

// The source pairs must match those Ensure builds, or the early compile is of no use to it.
void SpritePass::Prepare() {
  GlShader::Prepare(shaders::k2DVertex, shaders::k2DFragment);
  if (!Texture::kMasksSampleWhite) GlShader::Prepare(shaders::k2DVertex, shaders::k2DMaskFragment);
  GlShader::Prepare(shaders::k2DVertex, shaders::kCopyFragment);
}

bool SpritePass::Ensure() {
  const auto ok = [this] {
    return sprite_.shader.ok() && (Texture::kMasksSampleWhite || mask_.shader.ok()) && copy_.shader.ok();
  };
  // The vertex array marks a finished attempt, even one where a program failed. A failure is then
  // reported on later calls without compiling again every frame until the context changes.
  if (vao_ && generation_ == RenderContext::generation()) return ok();
  vao_ = vbo_ = 0;
  capacity_ = 0;
  generation_ = RenderContext::generation();
  sprite_.Build("2d", shaders::k2DFragment);
  if (!Texture::kMasksSampleWhite) mask_.Build("2d mask", shaders::k2DMaskFragment);
  copy_.Build("scene copy", shaders::kCopyFragment);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  // The vertex array remembers the buffer's name along with the layout, so Draw can resize the
  // storage later without setting the attributes again.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(Vertex2D);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, color)));
  glBindVertexArray(0);
  return ok();
}

// Returns the number of draw calls and adds to triangles. Merge comes before Batches so that the
// list read is the merged one.
int SpritePass::Draw(int width, int height, uint32_t whiteTexture, uint32_t sceneTexture, int64_t& triangles) {
  Draw2D::Merge();
  size_t batchCount = 0;
  const Draw2D::Batch* batches = Draw2D::Batches(batchCount);
  const size_t vertexCount = batchCount ? Draw2D::QueuedVertices() : 0;
  // A frame with nothing to draw returns before Ensure, so it builds no programs.
  if ((vertexCount == 0 && !sceneTexture) || !Ensure()) return 0;

  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const size_t bytes = vertexCount * sizeof(Vertex2D);
  const size_t sceneBytes = sceneTexture ? sizeof(Vertex2D) * 6 : 0;
  // Reserving twice the need leaves room to grow: a frame of 3000 bytes allocates 6000.
  // Reallocating drops the old contents, which is fine because both parts are uploaded afresh
  // below.
  if (bytes + sceneBytes > capacity_) {
    capacity_ = (bytes + sceneBytes) * 2;
    AllocCounter::InDriver gl;
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_), nullptr, GL_DYNAMIC_DRAW);
  }
  if (bytes) {
    AllocCounter::InDriver gl;
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), Draw2D::Vertices());
  }

  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
  int calls = 0;
  if (sceneTexture) {
    // The scene as it was drawn, alpha and all: no blending, whatever its alpha holds.
    const float w = float(width), h = float(height);
    const Color white{1, 1, 1, 1};
    // Corners are in pixels from the lower left, which the vertex shader maps to clip space, and v
    // rises with y, so the scene stays upright.
    const Vertex2D quad[6] = {{{0, 0}, {0, 0}, white}, {{w, 0}, {1, 0}, white}, {{w, h}, {1, 1}, white},
                              {{0, 0}, {0, 0}, white}, {{w, h}, {1, 1}, white}, {{0, h}, {0, 1}, white}};
    {
      AllocCounter::InDriver gl;
      glBufferSubData(GL_ARRAY_BUFFER, GLintptr(bytes), GLsizeiptr(sceneBytes), quad);
    }
    glDisable(GL_BLEND);
    copy_.Use(width, height);
    glBindTexture(GL_TEXTURE_2D, sceneTexture);
    {
      AllocCounter::InDriver gl;
      glDrawArrays(GL_TRIANGLES, GLint(vertexCount), 6);
    }
    triangles += 2;
    ++calls;
  }
  glEnable(GL_BLEND);
  // Alpha has its own source factor so that coverage adds up: alpha 0.5 over an opaque pixel gives
  // 0.5 + 0.5 = 1, where the colour factors would leave 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  const Program* inUse = nullptr;
  bool scissor = false;
  for (size_t i = 0; i < batchCount; ++i) {
    const Draw2D::Batch& b = batches[i];
    const ClipRect& c = b.clip;
    // A clip without a positive width and height means no clipping, not an empty area.
    const bool clip = c.width > 0 && c.height > 0;
    if (clip) {
      if (!scissor) glEnable(GL_SCISSOR_TEST);
      scissor = true;
      // Edges round outwards so that partly covered pixels are kept: x 10.4 with width 5.2 ends at
      // 15.6, giving a scissor from 10 to 16.
      const int x0 = int(std::floor(c.x)), y0 = int(std::floor(c.y));
      glScissor(x0, y0, int(std::ceil(c.x + c.width)) - x0, int(std::ceil(c.y + c.height)) - y0);
    } else if (scissor) {
      glDisable(GL_SCISSOR_TEST);
      scissor = false;
    }
    uint32_t name = b.texture ? const_cast<Texture*>(b.texture)->GlName() : 0;
    // Without a texture name the sprite program samples the white texture, which leaves the plain
    // vertex colour.
    const Program* want = name && b.texture->alphaOnly() && !Texture::kMasksSampleWhite ? &mask_ : &sprite_;
    // Starting from null makes the first batch bind its program, since the scene copy may have
    // left another in use.
    if (want != inUse) {
      inUse = want;
      want->Use(width, height);
    }
    glBindTexture(GL_TEXTURE_2D, name ? name : whiteTexture);
    {
      AllocCounter::InDriver gl;
      glDrawArrays(GL_TRIANGLES, GLint(b.first), GLsizei(b.count));
    }
    triangles += int64_t(b.count / 3);
    ++calls;
  }
  // A scissor left on would also cut later clears and draws. Depth testing and face culling stay
  // off, so a following 3D pass has to enable what it needs.
  if (scissor) glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  return calls;
}

}  // namespace hx
