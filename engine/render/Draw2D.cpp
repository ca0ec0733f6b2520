// The 2D queue. Consecutive draws with the same texture and clip rectangle join one batch,
// so a HUD of many flat quads costs a handful of draw calls. The vectors keep their capacity
// across frames: a steady HUD allocates nothing.
#include "engine/render/Draw2D.h"

#include <vector>

namespace hx {

namespace {

struct Queue {
  std::vector<Vertex2D> vertices;
  std::vector<Draw2D::Batch> batches;
};

Queue& TheQueue() {
  static Queue q;
  return q;
}

bool SameClip(const ClipRect& a, const ClipRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Opens a new batch unless the last one has the same state.
void Extend(const Texture* texture, const ClipRect& clip, size_t added) {
  Queue& q = TheQueue();
  if (!q.batches.empty()) {
    Draw2D::Batch& last = q.batches.back();
    if (last.texture == texture && SameClip(last.clip, clip) && last.first + last.count == q.vertices.size() - added) {
      last.count += added;
      return;
    }
  }
  q.batches.push_back({texture, clip, q.vertices.size() - added, added});
}

}  // namespace

void Draw2D::Quad(const Texture* texture, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color, ClipRect clip) {
  Queue& q = TheQueue();
  const Vertex2D a{min, uvMin, color};
  const Vertex2D b{{max.x, min.y}, {uvMax.x, uvMin.y}, color};
  const Vertex2D c{max, uvMax, color};
  const Vertex2D d{{min.x, max.y}, {uvMin.x, uvMax.y}, color};
  q.vertices.insert(q.vertices.end(), {a, b, c, a, c, d});
  Extend(texture, clip, 6);
}

void Draw2D::Triangles(const Texture* texture, const Vertex2D* vertices, size_t count, ClipRect clip) {
  count -= count % 3;
  if (!vertices || count == 0) return;
  Queue& q = TheQueue();
  q.vertices.insert(q.vertices.end(), vertices, vertices + count);
  Extend(texture, clip, count);
}

size_t Draw2D::QueuedVertices() { return TheQueue().vertices.size(); }

const Vertex2D* Draw2D::Vertices() { return TheQueue().vertices.data(); }

const Draw2D::Batch* Draw2D::Batches(size_t& count) {
  count = TheQueue().batches.size();
  return TheQueue().batches.data();
}

void Draw2D::Clear() {
  TheQueue().vertices.clear();
  TheQueue().batches.clear();
}

}  // namespace hx
