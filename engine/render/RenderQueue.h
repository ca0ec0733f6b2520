// RenderQueue: the CPU half of drawing. It keeps the enabled mesh renderers sorted by mesh,
// then texture, so that every view can walk them once, drop what its frustum cannot see
// and emit runs of equal mesh and material as instanced batches (model matrix and colour
// per instance). Nothing here touches GL, so batching and culling can be tested headless.
// Renderer-internal.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace hx {

class Mesh;
class Texture;
class MeshRenderer;

struct InstanceData {
  Vec4 model[4];  // columns
  Color color;
};

struct DrawBatch {
  Mesh* mesh;
  Texture* texture;  // nullptr: flat colour
  bool receiveShadows;
  uint32_t first;  // into the frame's instance array
  uint32_t count;
  float heightSum;  // of the instances' centres: the opaque draw order's key
};

// Six planes (xyz normal pointing inside, w distance) of a view-projection's clip volume.
struct Frustum {
  Vec4 planes[6];
  static Frustum FromViewProjection(const Mat4& viewProjection);
  bool Intersects(Vec3 center, float radius) const;
};

class RenderQueue {
 public:
  // Takes in the renderers enabled since last time and their current mesh, texture,
  // flags and world bounds. Once per frame, before any Collect.
  void Refresh();

  // Instances of one camera's view: opaque batches, those standing highest first, so that
  // what stands on the ground is drawn before the ground it hides (the depth test then
  // skips the hidden ground instead of shading it twice); then transparent ones (colour
  // alpha below 1) far to near. Only renderers on layers in cullingMask (Layers::Bit) count.
  void CollectView(const Frustum& frustum, Vec3 cameraPosition, uint32_t cullingMask,
                   std::vector<InstanceData>& instances, std::vector<DrawBatch>& opaque,
                   std::vector<DrawBatch>& transparent);
  // Shadow casters whose bounds reach the light-space box [lo, hi] (x and y only; every
  // caster towards the light counts). One batch per mesh. Also widens depthRange (light
  // space z, min and max) to the casters found. Only casters on layers in cullingMask.
  void CollectCasters(const Mat4& lightView, Vec2 lo, Vec2 hi, uint32_t cullingMask,
                      std::vector<InstanceData>& instances, std::vector<DrawBatch>& batches, Vec2& depthRange);

  size_t size() const { return items_.size(); }
  // Lowest and highest world y of the bounds of the renderers on the layers in cullingMask
  // (as of the last Refresh); (0, 0) when there are none.
  Vec2 heightRange(uint32_t cullingMask = ~uint32_t(0)) const;

 private:
  struct Item {
    Mesh* mesh;
    Texture* texture;
    MeshRenderer* renderer;
    bool receiveShadows;
    bool castShadows;
    bool transparent;
    uint32_t layerBit;
    Vec3 center;  // world bounds
    float radius;
    uint32_t order;  // place before a sort: keeps equal items in their order
  };
  static bool Before(const Item& a, const Item& b);
  // Appends one instance, extending the last batch from firstBatch on when it can.
  static void Emit(const Item& item, std::vector<InstanceData>& instances, std::vector<DrawBatch>& batches,
                   size_t firstBatch, bool mergeTextures);

  std::vector<Item> items_;
  Vec2 layerHeights_[32]{};  // per layer, as heightRange; x > y for an empty layer
  uint64_t version_ = ~uint64_t(0);
  struct Far {
    float distance;
    uint32_t item;
  };
  std::vector<Far> transparentScratch_;
};

}  // namespace hx
