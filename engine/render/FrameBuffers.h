// FrameBuffers: the screen frame the renderer draws into before it reaches the window: a
// multisampled colour and depth pair, resolved into a plain colour texture that the 2D
// pass draws over, screenshots read from and the window gets a copy of. Renderer-internal.
#pragma once

#include <cstdint>

namespace hx {

class FrameBuffers {
 public:
  FrameBuffers() = default;
  ~FrameBuffers();
  FrameBuffers(const FrameBuffers&) = delete;
  FrameBuffers& operator=(const FrameBuffers&) = delete;

  // (Re)creates for this size and sample count when they or the context changed.
  void Ensure(int width, int height, int samples);
  // Where the 3D scene is drawn (the multisampled pair, or the resolved one without MSAA).
  void BindScene();
  // Multisampled to plain; then the resolved frame stays bound for the 2D pass.
  void Resolve();
  // Copies the resolved frame to the window's framebuffer.
  void BlitToWindow();
  // The resolved frame's framebuffer, for reading pixels.
  uint32_t resolvedFramebuffer() const { return resolveFbo_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int samples() const { return samples_; }
  bool ready() const { return resolveFbo_ != 0; }
  void Release();

 private:
  int width_ = 0, height_ = 0, samples_ = 0, requestedSamples_ = -1;
  uint32_t generation_ = 0;
  uint32_t msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
  uint32_t resolveFbo_ = 0, resolveColor_ = 0, resolveDepth_ = 0;
};

}  // namespace hx
