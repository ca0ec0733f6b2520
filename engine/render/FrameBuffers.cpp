// Screen frame buffers. The multisample count is clamped to what the driver offers, and a
// frame that cannot be multisampled falls back to a plain one rather than drawing nothing.
#include "engine/render/FrameBuffers.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <string>

#include "engine/core/AllocCounter.h"
#include "engine/core/Log.h"
#include "engine/render/GlSampling.h"
#include "engine/render/RenderContext.h"

namespace hx {

namespace {

// Leaves the new renderbuffer bound. The caller owns the name, which Release() later deletes.
GLuint Renderbuffer(int samples, GLenum format, int width, int height) {
  GLuint rb = 0;
  glGenRenderbuffers(1, &rb);
  glBindRenderbuffer(GL_RENDERBUFFER, rb);
  if (samples > 0) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
  else glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
  return rb;
}

// A single-sampled colour texture the 2D pass samples when it copies the scene to the window.
GLuint ColorTexture(int width, int height, bool filtered) {
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Only level 0 is ever given storage, so sampling is kept from looking for smaller levels.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  gl::SampleClamped(filtered ? GL_LINEAR : GL_NEAREST, filtered ? GL_LINEAR : GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  return tex;
}

}  // namespace

FrameBuffers::~FrameBuffers() { Release(); }

void FrameBuffers::Release() {
  // Names are deleted only in the context that made them: after a context change the same numbers
  // could belong to other objects.
  if (RenderContext::available() && generation_ == RenderContext::generation()) {
    GLuint fbos[2] = {sceneFbo_, resolveFbo_};
    GLuint rbs[2] = {sceneColor_, sceneDepth_};
    // GL skips zero names here, so buffers that were not made for the current setting need no
    // test.
    glDeleteFramebuffers(2, fbos);
    glDeleteRenderbuffers(2, rbs);
    if (copyTexture_) glDeleteTextures(1, &copyTexture_);
  }
  // Zeroed names make ready() false, force the next Ensure() to rebuild and let a second Release()
  // do no harm.
  sceneFbo_ = sceneColor_ = sceneDepth_ = resolveFbo_ = copyTexture_ = 0;
  width_ = height_ = sceneWidth_ = sceneHeight_ = 0;
}

// Rounds to the nearest pixel: 1081 at 0.5 gives 540.5, plus 0.5 is 541. A size of 0 still gives
// 1, so storage is never asked for with an empty side.
int FrameBuffers::Scaled(int size, float scale) {
  return std::max(1, int(float(size) * std::clamp(scale, 0.25f, 1.0f) + 0.5f));
}

void FrameBuffers::Ensure(int width, int height, int samples, float scale) {
  // Clamped before the comparison below, since scale_ holds the clamped value: asking for 0.1
  // every frame matches the stored 0.25 and rebuilds nothing.
  scale = std::clamp(scale, 0.25f, 1.0f);
  // Compares with the count asked for, not the one in use: a request for 8 that was cut to 4 would
  // otherwise rebuild on every call.
  if (sceneFbo_ && generation_ == RenderContext::generation() && width == width_ && height == height_ &&
      samples == requestedSamples_ && scale == scale_)
    return;
  if (generation_ != RenderContext::generation())
    sceneFbo_ = sceneColor_ = sceneDepth_ = resolveFbo_ = copyTexture_ = 0;  // names of a lost context
  Release();
  // Set only after Release(), which needs the old value to tell whether the names are still its
  // own.
  generation_ = RenderContext::generation();
  width_ = width;
  height_ = height;
  scale_ = scale;
  sceneWidth_ = Scaled(width, scale);
  sceneHeight_ = Scaled(height, scale);
  requestedSamples_ = samples;
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // 0 stands for no multisampling, so a request of 1 or less becomes 0, and 8 on a driver that
  // offers 4 becomes 4.
  samples_ = samples > 1 ? std::min(samples, int(maxSamples)) : 0;
  if (samples_ == 1) samples_ = 0;

  // At equal sizes each texel lands on one pixel, so nearest sampling copies exactly; linear is
  // needed only when stretching.
  const bool scaled = sceneWidth_ != width_ || sceneHeight_ != height_;
  copyTexture_ = ColorTexture(sceneWidth_, sceneHeight_, scaled);
  if (samples_ > 0) sceneColor_ = Renderbuffer(samples_, GL_RGBA8, sceneWidth_, sceneHeight_);
  // Takes the same sample count as the colour attachment, as a complete framebuffer requires.
  sceneDepth_ = Renderbuffer(samples_, GL_DEPTH24_STENCIL8, sceneWidth_, sceneHeight_);
  glGenFramebuffers(1, &sceneFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  if (samples_ > 0) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor_);
  else glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, copyTexture_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (!complete && samples_ > 0) {
    LogError("Renderer: " + std::to_string(samples_) + "x multisampling is not available; drawing without");
    // Recurses once at most, because with 0 samples this branch cannot be entered again. The inner
    // call releases the half-built set first.
    Ensure(width, height, 0, scale);
    // The inner call stored 0; putting the real request back lets the next identical call return
    // early instead of failing and logging again.
    requestedSamples_ = samples;
    return;
  }
  if (!complete) LogError("Renderer: the screen frame buffer is incomplete");
  if (samples_ > 0) {
    glGenFramebuffers(1, &resolveFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, copyTexture_, 0);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void FrameBuffers::BindScene() { glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_); }

uint32_t FrameBuffers::ResolveToTexture() {
  // Without samples there is no resolve framebuffer, and the scene was drawn straight into
  // copyTexture_.
  if (resolveFbo_) {
    // Same size and format: a plain resolve, which drivers do without a shader of their own.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    AllocCounter::InDriver gl;
    glBlitFramebuffer(0, 0, sceneWidth_, sceneHeight_, 0, 0, sceneWidth_, sceneHeight_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
  }
  // GL_FRAMEBUFFER sets both the read and draw bindings, undoing the split made for the blit.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return copyTexture_;
}

}  // namespace hx
