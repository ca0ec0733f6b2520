// Draw2D: the screen-space pass drawn over the 3D scene, for the user interface. Anything
// queued during a frame's draw moment is drawn after the 3D scene, in the order queued
// (later on top), with alpha blending, then the queue is cleared. Positions are pixels
// from the bottom-left corner of the window. Headless, the queue is simply dropped.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/math/Math.h"

namespace hx {

class Texture;

struct Vertex2D {
  Vec2 position;  // pixels, origin bottom-left
  Vec2 uv;        // texture coordinates, (0,0) bottom-left of the texture
  Color color;    // multiplies the texel (straight alpha)
};

// A clip rectangle in pixels (scissor); width or height 0 means no clipping.
struct ClipRect {
  float x = 0, y = 0, width = 0, height = 0;
};

class Draw2D {
 public:
  // A textured quad; texture nullptr draws flat colour.
  static void Quad(const Texture* texture, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color, ClipRect clip = {});
  // Triangles (count a multiple of 3), e.g. a radial fill or a rotated quad.
  static void Triangles(const Texture* texture, const Vertex2D* vertices, size_t count, ClipRect clip = {});
  // Queued vertices this frame (tests and statistics).
  static size_t QueuedVertices();
  // Renderer use: the queue, then Clear() after drawing it.
  struct Batch {
    const Texture* texture;
    ClipRect clip;
    size_t first;
    size_t count;
  };
  static const Vertex2D* Vertices();
  static const Batch* Batches(size_t& count);
  // Joins each batch to an earlier one of the same texture and clip when nothing queued
  // between them covers any of its pixels, so fewer draws paint the same picture. Renderer
  // use, once a frame's queue is complete, before Batches().
  static void Merge();
  static void Clear();
};

}  // namespace hx
