// FrameBuffers: the screen frame the renderer draws the 3D scene into: a colour texture and
// a depth buffer, or a multisampled pair resolved into that texture at its own size. The 2D
// pass copies the texture into the window's back buffer as its first quad, stretched
// (filtered) when the scene is drawn at a fraction of the window's resolution; the HUD and
// screenshots then use the back buffer before the swap. A quad rather than a framebuffer
// blit: a software GL does a blit that converts format or size with shaders of its own,
// compiled on first use (tens of milliseconds on the first frame), while the quad reuses the
// 2D program. Only the buffers a setting uses exist. Renderer-internal.
#pragma once

#include <cstdint>

namespace hx {

class FrameBuffers {
 public:
  FrameBuffers() = default;
  ~FrameBuffers();
  FrameBuffers(const FrameBuffers&) = delete;
  FrameBuffers& operator=(const FrameBuffers&) = delete;

  // A side of the scene at this scale of the window's, as the screen frame draws it (and the
  // targets that follow the screen): the scale clamped to [0.25, 1], at least one pixel.
  static int Scaled(int size, float scale);
  // (Re)creates for this window size, sample count and scene scale ((0, 1]) when they or
  // the context changed.
  void Ensure(int width, int height, int samples, float scale = 1);
  // Where the 3D scene is drawn (the multisampled pair, or the resolved one without MSAA).
  void BindScene();
  // Leaves the drawn scene in a plain texture (resolving a multisampled frame first) and
  // binds the window's framebuffer; returns the texture, for the 2D pass to copy.
  uint32_t ResolveToTexture();
  // The window's size, which the resolve fills.
  int width() const { return width_; }
  int height() const { return height_; }
  // The size the scene is drawn at.
  int sceneWidth() const { return sceneWidth_; }
  int sceneHeight() const { return sceneHeight_; }
  int samples() const { return samples_; }
  bool ready() const { return sceneFbo_ != 0; }
  void Release();

 private:
  int width_ = 0, height_ = 0, samples_ = 0, requestedSamples_ = -1;
  int sceneWidth_ = 0, sceneHeight_ = 0;
  float scale_ = 1;
  uint32_t generation_ = 0;
  uint32_t sceneFbo_ = 0, sceneDepth_ = 0;
  uint32_t sceneColor_ = 0;   // the multisampled colour renderbuffer (with samples only)
  uint32_t resolveFbo_ = 0;   // resolves into copyTexture_ (with samples only)
  uint32_t copyTexture_ = 0;  // the single-sampled scene
};

}  // namespace hx
