// RenderTarget: an off-screen picture a camera draws into (a colour texture and a depth
// buffer). Its texture() is an ordinary Texture handle, so the UI can show it like any
// sprite (a minimap, a portrait). The GL side is made on first use, so targets can be
// created headless and at load.
#pragma once

#include <cstdint>
#include <memory>

namespace hx {

class Texture;

class RenderTarget {
 public:
  static std::shared_ptr<RenderTarget> Create(int width, int height);
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // The colour; rows bottom-up like every GL texture, so uv (0,0) is the bottom-left.
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  void Resize(int width, int height);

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
};

}  // namespace hx
