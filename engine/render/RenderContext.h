// RenderContext: whether a GL context is current, and which one. The window sets it when it
// creates or destroys its context; GPU-side objects (textures, meshes, shaders) remember the
// generation they were made in, so an object that outlives one context re-uploads itself in
// the next instead of using a stale name. Headless runs never set it, and everything that
// would touch GL quietly does nothing.
#pragma once

#include <cstdint>

namespace hx {

class RenderContext {
 public:
  static bool available() { return available_; }
  // Changes with every new context; 0 while none was ever made.
  static uint32_t generation() { return generation_; }
  // A GLSL ES 3.00 context (a browser, a phone) rather than desktop GL 3.3 core.
  static bool gles() { return gles_; }
  static void ContextCreated(bool gles = false) {
    available_ = true;
    gles_ = gles;
    ++generation_;
  }
  static void ContextDestroyed() { available_ = false; }

 private:
  static inline bool available_ = false;
  static inline bool gles_ = false;
  static inline uint32_t generation_ = 0;
};

}  // namespace hx
