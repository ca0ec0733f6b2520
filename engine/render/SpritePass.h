// SpritePass: copies the resolved 3D frame to the window, then draws the frame's Draw2D queue
// over it, batch by batch, with straight-alpha blending and scissor clips. Renderer-internal.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/render/GlShader.h"

namespace hx {

class SpritePass {
 public:
  SpritePass() = default;
  ~SpritePass();
  SpritePass(const SpritePass&) = delete;
  SpritePass& operator=(const SpritePass&) = delete;

  // Draws the queue into the bound framebuffer of this size, over a copy of `sceneTexture`
  // stretched to fill it when that is not 0; returns the draw calls made.
  int Draw(int width, int height, uint32_t whiteTexture, uint32_t sceneTexture, int64_t& triangles);
  // Hands the pass's programs to the driver early (GlShader::Prepare).
  static void Prepare();
  void Release();
  // Builds the programs and buffers after a new context (Draw does it too); false when a
  // program failed.
  bool Ensure();

 private:
  // One 2D program: plain sprites (and coverage masks, where they sample white), coverage
  // masks (where they cannot: WebGL), or the scene's copy.
  struct Program {
    GlShader shader;
    int uScreenSize = -1, uTexture = -1;
    bool Build(const char* name, const char* fragment);
    void Use(int width, int height) const;
  };
  Program sprite_, mask_, copy_;
  uint32_t vao_ = 0, vbo_ = 0;
  size_t capacity_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace hx
