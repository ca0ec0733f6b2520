// RenderTarget: an off-screen picture a camera draws into (a colour texture and a depth
// buffer). Its texture() is an ordinary Texture handle, so the UI can show it like any
// sprite (a minimap, a portrait). The GL side is made on first use, so targets can be
// created headless and at load; they are freed with the target (the last owner going:
// usually the camera drawing into it).
#pragma once

#include <cstdint>
#include <memory>

namespace hx {

class Texture;

class RenderTarget {
 public:
  static std::shared_ptr<RenderTarget> Create(int width, int height);
  // The screen's size in pixels times the renderer's resolution scale, following both: the
  // renderer resizes the target whenever either changes, before the camera drawing into it
  // is drawn. Shown stretched over the screen, it costs what the 3D scene costs.
  static std::shared_ptr<RenderTarget> ScreenSized();
  // Targets alive now (each frees its GL objects as it goes); leak checks compare this.
  static int LiveCount();
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // The colour; rows bottom-up like every GL texture, so uv (0,0) is the bottom-left.
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  void Resize(int width, int height);
  bool followsScreen() const { return followsScreen_; }
  // Whether the GL objects exist (made by the first Bind with a context).
  bool hasGlObjects() const { return fbo_ != 0; }

  // Renderer use: makes the GL objects if needed and binds the framebuffer.
  bool Bind();

 private:
  RenderTarget() = default;
  void Release();
  int width_ = 0;
  int height_ = 0;
  std::shared_ptr<Texture> texture_;
  uint32_t fbo_ = 0;
  uint32_t color_ = 0;
  uint32_t depth_ = 0;
  uint32_t generation_ = 0;
  bool followsScreen_ = false;
};

}  // namespace hx
