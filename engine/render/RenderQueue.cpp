// Sorting, culling and batching. The sorted order survives between frames, so the sort
// after a change is usually a check of an already sorted list.
#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace hx {

// Mat4 is indexed column first, so r0 to r3 gather the matrix rows. A clip-space point is inside
// when -w <= x <= w, and likewise for y and z; r3 + r0 dotted with a world point gives w + x,
// which is >= 0 on the inner side.
Frustum Frustum::FromViewProjection(const Mat4& m) {
  Frustum f;
  const Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const Vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const Vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  const Vec4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (int i = 0; i < 6; ++i) {
    // Dividing by the normal's length makes the plane test yield world distances, which Intersects
    // compares with a radius. A zero normal is left as it is to avoid dividing by zero.
    float len = glm::length(Vec3(p[i]));
    f.planes[i] = len > 0 ? p[i] / len : p[i];
  }
  return f;
}

// Each plane is tested on its own, so a sphere outside near a corner can still pass: the test may
// keep too much.
bool Frustum::Intersects(Vec3 c, float radius) const {
  for (const Vec4& p : planes)
    if (glm::dot(Vec3(p), c) + p.w < -radius) return false;
  return true;
}

// Address order means nothing in itself; it only brings equal meshes, then equal textures, next to
// each other so that Emit can merge them.
bool RenderQueue::Before(const Item& a, const Item& b) {
  if (a.mesh != b.mesh) return a.mesh < b.mesh;
  if (a.texture != b.texture) return a.texture < b.texture;
  return a.receiveShadows < b.receiveShadows;
}

void RenderQueue::Refresh() {
  const auto& all = MeshRenderer::All();
  // A registry change rebuilds the list in registry order; the placeholder fields are filled by
  // the loop below.
  if (version_ != MeshRenderer::RegistryVersion()) {
    version_ = MeshRenderer::RegistryVersion();
    items_.clear();
    for (MeshRenderer* r : all) items_.push_back(Item{nullptr, nullptr, r, false, false, false, 0, {}, 0, 0});
  }
  bool sorted = true;
  for (Vec2& h : layerHeights_) h = Vec2(1e30f, -1e30f);
  for (size_t i = 0; i < items_.size(); ++i) {
    Item& it = items_[i];
    MeshRenderer& r = *it.renderer;
    it.mesh = &r.sharedMesh();
    it.texture = r.mainTexture();
    it.receiveShadows = r.receiveShadows;
    it.castShadows = r.castShadows;
    it.transparent = r.color.a < 0.999f;
    it.layerBit = Layers::Bit(r.gameObject().layer());
    const Mat4& m = r.transform().localToWorldMatrix();
    it.center = Vec3(m * Vec4(it.mesh->boundsCenter(), 1));
    // The longest matrix column is the largest axis scale: scales of 1, 3 and 2 give 3, so a mesh
    // radius of 0.5 becomes 1.5.
    const float scale = std::sqrt(std::max(
        {glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])), glm::dot(Vec3(m[2]), Vec3(m[2]))}));
    it.radius = it.mesh->boundsRadius() * scale;
    Vec2& range = layerHeights_[size_t(r.gameObject().layer())];
    range.x = std::min(range.x, it.center.y - it.radius);
    range.y = std::max(range.y, it.center.y + it.radius);
    // The previous item was already refreshed in this pass, so both keys are current.
    if (i > 0 && Before(it, items_[i - 1])) sorted = false;
  }
  if (!sorted) {
    // Stable by the order they had, without the scratch buffer std::stable_sort allocates.
    for (uint32_t i = 0; i < items_.size(); ++i) items_[i].order = i;
    std::sort(items_.begin(), items_.end(),
              [](const Item& a, const Item& b) { return Before(a, b) || (!Before(b, a) && a.order < b.order); });
  }
}

Vec2 RenderQueue::heightRange(uint32_t cullingMask) const {
  Vec2 range(1e30f, -1e30f);
  for (int layer = 0; layer < Layers::kCount; ++layer)
    if (cullingMask & Layers::Bit(layer)) {
      range.x = std::min(range.x, layerHeights_[size_t(layer)].x);
      range.y = std::max(range.y, layerHeights_[size_t(layer)].y);
    }
  // Layers without renderers hold the inverted range and change neither bound.
  return range.x <= range.y ? range : Vec2(0);
}

void RenderQueue::Emit(const Item& item, std::vector<InstanceData>& instances, std::vector<DrawBatch>& batches,
                       size_t firstBatch, bool mergeTextures) {
  const Mat4& m = item.renderer->transform().localToWorldMatrix();
  instances.push_back(InstanceData{{m[0], m[1], m[2], m[3]}, item.renderer->color});
  const uint32_t index = uint32_t(instances.size() - 1);
  if (batches.size() > firstBatch) {  // never into an earlier view's batches
    DrawBatch& last = batches.back();
    // The instance array is shared between lists, so a batch grows only while its run is unbroken:
    // first 4 and count 3 accept index 7. With mergeTextures the batch keeps its first item's
    // texture and shadow flag.
    if (last.first + last.count == index && last.mesh == item.mesh &&
        (mergeTextures || (last.texture == item.texture && last.receiveShadows == item.receiveShadows))) {
      ++last.count;
      last.heightSum += item.center.y;
      return;
    }
  }
  batches.push_back(DrawBatch{item.mesh, item.texture, item.receiveShadows, index, 1, item.center.y});
}

void RenderQueue::CollectView(const Frustum& frustum, Vec3 cameraPosition, uint32_t cullingMask,
                              std::vector<InstanceData>& instances, std::vector<DrawBatch>& opaque,
                              std::vector<DrawBatch>& transparent) {
  transparentScratch_.clear();
  const size_t firstOpaque = opaque.size(), firstTransparent = transparent.size();
  for (uint32_t i = 0; i < items_.size(); ++i) {
    const Item& it = items_[i];
    if (!(it.layerBit & cullingMask) || !frustum.Intersects(it.center, it.radius)) continue;
    if (it.transparent) {
      transparentScratch_.push_back({glm::distance(it.center, cameraPosition), i});
      continue;
    }
    Emit(it, instances, opaque, firstOpaque, false);
  }
  // The key is the mean centre height: centres at 0 and 4 sum to 4 over 2 instances, giving 2.
  // Reordering batches is harmless to instances, since each batch carries its own first index.
  std::sort(opaque.begin() + long(firstOpaque), opaque.end(), [](const DrawBatch& a, const DrawBatch& b) {
    return a.heightSum / float(a.count) > b.heightSum / float(b.count);
  });
  // Sorting must precede Emit, because instances are drawn in the order they are appended; only
  // neighbours in depth can then share a batch.
  std::sort(transparentScratch_.begin(), transparentScratch_.end(),
            [](const Far& a, const Far& b) { return a.distance > b.distance; });
  for (const Far& f : transparentScratch_) Emit(items_[f.item], instances, transparent, firstTransparent, false);
}

void RenderQueue::CollectCasters(const Mat4& lightView, Vec2 lo, Vec2 hi, uint32_t cullingMask,
                                 std::vector<InstanceData>& instances, std::vector<DrawBatch>& batches,
                                 Vec2& depthRange) {
  for (const Item& it : items_) {
    if (!it.castShadows || it.transparent || !(it.layerBit & cullingMask)) continue;
    // The radius is used unscaled in light space, so lightView must not scale.
    const Vec3 c = Vec3(lightView * Vec4(it.center, 1));
    if (c.x + it.radius < lo.x || c.x - it.radius > hi.x || c.y + it.radius < lo.y || c.y - it.radius > hi.y) continue;
    // The range is only widened, so the caller must initialise it.
    depthRange.x = std::min(depthRange.x, c.z - it.radius);
    depthRange.y = std::max(depthRange.y, c.z + it.radius);
    Emit(it, instances, batches, 0, true);
  }
}

}  // namespace hx
