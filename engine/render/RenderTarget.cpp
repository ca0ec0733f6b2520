// Render target GL objects: an RGBA8 texture and a 24-bit depth renderbuffer.
#include "engine/render/RenderTarget.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/GlSampling.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"

namespace hx {

namespace {
// Creates a target as a size plus a Texture wrapper whose GL name is 0; Bind makes the GL objects
// and writes the colour texture's name and generation into that wrapper, so holders of the handle
// see the picture without fetching it again. Resize only drops the objects, and the next Bind
// makes them at the new size. The stored generation tells names of the current context from those
// of a lost one.
int live = 0;
}  // namespace

int RenderTarget::LiveCount() { return live; }

std::shared_ptr<RenderTarget> RenderTarget::ScreenSized() {
  std::shared_ptr<RenderTarget> t = Create(Screen::width(), Screen::height());
  t->followsScreen_ = true;
  return t;
}

std::shared_ptr<RenderTarget> RenderTarget::Create(int width, int height) {
  std::shared_ptr<RenderTarget> t(new RenderTarget());
  ++live;
  t->width_ = std::max(width, 1);
  t->height_ = std::max(height, 1);
  t->texture_ = Texture::WrapGl(0, t->width_, t->height_);
  return t;
}

RenderTarget::~RenderTarget() {
  Release();
  --live;
}

void RenderTarget::Release() {
  // A name from an older context may belong to another object in the current one, so such names
  // are only zeroed, not deleted.
  if (RenderContext::available() && generation_ == RenderContext::generation()) {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteTextures(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
  }
  fbo_ = color_ = depth_ = 0;
  // The wrapper holds the same name as color_ and has to be zeroed with it, or its users would go
  // on naming a deleted texture.
  texture_->gl_ = 0;
}

void RenderTarget::Resize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  // An unchanged size keeps the GL objects, so the renderer can call this every frame for a target
  // that follows the screen.
  if (width == width_ && height == height_) return;
  Release();
  width_ = width;
  height_ = height;
  texture_->width_ = width;
  texture_->height_ = height;
}

bool RenderTarget::Bind() {
  if (!RenderContext::available()) return false;
  if (fbo_ && generation_ == RenderContext::generation()) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return true;
  }
  if (generation_ != RenderContext::generation()) fbo_ = color_ = depth_ = 0;  // names of a lost context
  generation_ = RenderContext::generation();
  glGenTextures(1, &color_);
  glBindTexture(GL_TEXTURE_2D, color_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  gl::SampleClamped(GL_LINEAR, GL_LINEAR);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    LogError("RenderTarget: " + std::to_string(width_) + "x" + std::to_string(height_) + " framebuffer incomplete");
  texture_->gl_ = color_;
  texture_->generation_ = generation_;
  return true;
}

}  // namespace hx
