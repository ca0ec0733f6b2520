// The 2D queue. Consecutive draws with the same texture and clip rectangle join one batch,
// so a HUD of many flat quads costs a handful of draw calls; before drawing, a batch also
// joins an earlier one of the same state when nothing queued between them covers any of its
// pixels (pills of icons and text: all icons, then all text). The vectors keep their capacity
// across frames: a steady HUD allocates nothing.
#include "engine/render/Draw2D.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace hx {

namespace {

// The pixels a batch may touch, as the box round its vertices.
struct Box {
  Vec2 lo, hi;
  bool Overlaps(const Box& o) const { return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y; }
};

struct Queue {
  std::vector<Vertex2D> vertices;
  std::vector<Draw2D::Batch> batches;
  std::vector<Box> boxes;  // one a batch
  // Merge scratch.
  std::vector<Vertex2D> merged;
  std::vector<Draw2D::Batch> groups;
  std::vector<Box> groupBoxes;
  std::vector<uint32_t> groupOf;  // of each batch
  std::vector<uint8_t> covered;   // of each group: a batch of it covers pixels of the one placed
};

Queue& TheQueue() {
  static Queue q;
  return q;
}

bool SameClip(const ClipRect& a, const ClipRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

Box BoxOf(const Vertex2D* v, size_t count) {
  Box b{v[0].position, v[0].position};
  for (size_t i = 1; i < count; ++i) {
    b.lo = glm::min(b.lo, v[i].position);
    b.hi = glm::max(b.hi, v[i].position);
  }
  return b;
}

bool SameState(const Draw2D::Batch& a, const Draw2D::Batch& b) {
  return a.texture == b.texture && SameClip(a.clip, b.clip);
}

// Opens a new batch unless the last one has the same state.
void Extend(const Texture* texture, const ClipRect& clip, size_t added) {
  Queue& q = TheQueue();
  const Box box = BoxOf(q.vertices.data() + q.vertices.size() - added, added);
  if (!q.batches.empty()) {
    Draw2D::Batch& last = q.batches.back();
    if (last.texture == texture && SameClip(last.clip, clip) && last.first + last.count == q.vertices.size() - added) {
      last.count += added;
      Box& b = q.boxes.back();
      b.lo = glm::min(b.lo, box.lo);
      b.hi = glm::max(b.hi, box.hi);
      return;
    }
  }
  q.batches.push_back({texture, clip, q.vertices.size() - added, added});
  q.boxes.push_back(box);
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

void Draw2D::Merge() {
  Queue& q = TheQueue();
  const size_t n = q.batches.size();
  if (n < 3) return;  // two batches of one state would have been one already
  q.groups.clear();
  q.groupBoxes.clear();
  q.groupOf.assign(n, 0);
  // Each batch goes into the latest group of its state that it can move back to: past
  // groups none of whose batches cover any of its pixels (drawn later or earlier, those
  // pixels come out the same). A group it overlaps stops the search.
  for (size_t i = 0; i < n; ++i) {
    q.covered.assign(q.groups.size(), 0);
    for (size_t k = 0; k < i; ++k)
      if (q.boxes[k].Overlaps(q.boxes[i])) q.covered[q.groupOf[k]] = 1;
    size_t target = q.groups.size();
    for (size_t g = q.groups.size(); g-- > 0;) {
      if (SameState(q.groups[g], q.batches[i])) {
        target = g;
        break;
      }
      if (q.covered[g]) break;
    }
    if (target == q.groups.size()) {
      q.groups.push_back({q.batches[i].texture, q.batches[i].clip, 0, 0});
      q.groupBoxes.push_back(q.boxes[i]);
    }
    Box& box = q.groupBoxes[target];
    box.lo = glm::min(box.lo, q.boxes[i].lo);
    box.hi = glm::max(box.hi, q.boxes[i].hi);
    q.groupOf[i] = uint32_t(target);
    q.groups[target].count += q.batches[i].count;
  }
  if (q.groups.size() == n) return;
  // The vertices again, group by group, each group's batches in the order they were queued.
  q.merged.resize(q.vertices.size());
  size_t at = 0;
  for (Draw2D::Batch& g : q.groups) {
    g.first = at;
    at += g.count;
    g.count = 0;
  }
  for (size_t i = 0; i < n; ++i) {
    Draw2D::Batch& g = q.groups[q.groupOf[i]];
    const Draw2D::Batch& b = q.batches[i];
    std::copy_n(q.vertices.begin() + std::ptrdiff_t(b.first), b.count,
                q.merged.begin() + std::ptrdiff_t(g.first + g.count));
    g.count += b.count;
  }
  std::swap(q.vertices, q.merged);
  std::swap(q.batches, q.groups);
  std::swap(q.boxes, q.groupBoxes);
}

const Draw2D::Batch* Draw2D::Batches(size_t& count) {
  count = TheQueue().batches.size();
  return TheQueue().batches.data();
}

void Draw2D::Clear() {
  TheQueue().vertices.clear();
  TheQueue().batches.clear();
  TheQueue().boxes.clear();
}

}  // namespace hx
