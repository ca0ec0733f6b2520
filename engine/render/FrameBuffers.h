// FrameBuffers: the screen frame the renderer draws the 3D scene into: a multisampled colour
// and depth pair, resolved straight into the window's back buffer, where the 2D pass then
// draws and screenshots read from before the swap. On GL ES a multisampled buffer can only
// be resolved into one of the same format, so there the resolve goes through a plain
// texture first. Without multisampling the scene goes to a plain pair, copied the same way.
// The scene may be drawn at a fraction of the window's resolution and stretched (filtered)
// on the copy; a multisampled frame is then resolved at its own size first, as GL wants a
// resolve to keep the size. Only the buffers a setting uses exist. Renderer-internal.
#pragma once

#include <cstdint>

namespace hx {

class FrameBuffers {
 public:
  FrameBuffers() = default;
  ~FrameBuffers();
  FrameBuffers(const FrameBuffers&) = delete;
  FrameBuffers& operator=(const FrameBuffers&) = delete;

  // (Re)creates for this window size, sample count and scene scale ((0, 1]) when they or
  // the context changed.
  void Ensure(int width, int height, int samples, float scale = 1);
  // Where the 3D scene is drawn (the multisampled pair, or the resolved one without MSAA).
  void BindScene();
  // Puts the scene into the window's back buffer and leaves that bound for the 2D pass.
  void ResolveToWindow();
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
  uint32_t sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;  // renderbuffers, multisampled or not
  uint32_t resolveFbo_ = 0, resolveColor_ = 0;               // multisampled on GL ES or at a reduced scale only
};

}  // namespace hx
