// UiTree: one pass over every enabled canvas that lays the interface out and lists its
// graphics in drawing order (canvases by sort order; within one, parents before children
// and siblings in order), each with its clip rectangle and inherited alpha. Drawing walks
// the list forwards; hit testing walks it backwards, so what is drawn on top is hit first.
// The list is rebuilt into the same buffers every time: no allocation once grown.
#pragma once

#include <vector>

#include "engine/render/Draw2D.h"
#include "engine/ui/UiTypes.h"

namespace hx {

class Canvas;
class Graphic;
class RectTransform;
class Scene;
class Transform;

struct UiNode {
  Graphic* graphic;
  RectTransform* rect;
  ClipRect clip;
  float alpha;
  bool hittable;  // a raycast target not blocked by a canvas group
  bool greyed;    // on or under a button that is not interactable
};

class UiTree {
 public:
  // Lays every enabled canvas of `scene` out for a screen of this size and lists its
  // graphics.
  void Rebuild(const Scene& scene, Vec2 screen);
  const std::vector<UiNode>& nodes() const { return nodes_; }
  // The top-most hittable graphic under a screen point, or nullptr.
  const UiNode* Hit(Vec2 screen) const;
  // Queues every listed graphic into the 2D pass.
  void Draw() const;

 private:
  struct State {
    Rect parentRect;
    Rect clip;
    bool clipping = false;
    bool hidden = false;  // clipped away entirely
    float alpha = 1;
    bool blocks = true;
    bool greyed = false;
  };
  void Visit(Transform& t, const State& state, bool root);

  std::vector<UiNode> nodes_;
  std::vector<Canvas*> canvases_;
};

}  // namespace hx
