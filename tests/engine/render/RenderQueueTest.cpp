// Batching and culling without GL: renderers sharing a mesh and texture become one
// instanced batch whatever their colours; a texture, a mesh or a shadow flag splits them;
// what the camera cannot see is left out; transparent instances come far to near; shadow
// casters honour castShadows; the registry follows enable, disable and destruction.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"

namespace hx {
namespace {

class Queue : public ::testing::Test {
 protected:
  MeshRenderer* Add(const char* mesh, Vec3 at, Color color = {}) {
    GameObject* o = engine.scene().CreateObject(mesh);
    o->transform().SetPosition(at);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->color = color;
    return r;
  }
  // A camera at the origin looking along +z.
  Frustum View() {
    GameObject* o = engine.scene().CreateObject("cam");
    auto* c = o->AddComponent<Camera>();
    c->farClipPlane = 100;
    Frustum f = Frustum::FromViewProjection(c->viewProjectionMatrix());
    engine.scene().Destroy(o);
    engine.scene().ProcessDestructions();
    return f;
  }
  void Collect() {
    instances.clear();
    opaque.clear();
    transparent.clear();
    queue.Refresh();
    queue.CollectView(View(), Vec3(0), mask, instances, opaque, transparent);
  }
  Engine engine;
  RenderQueue queue;
  uint32_t mask = Layers::kEverything;
  std::vector<InstanceData> instances;
  std::vector<DrawBatch> opaque, transparent;
};

TEST_F(Queue, OneBatchPerMeshAndTextureWhateverTheColours) {
  for (int i = 0; i < 50; ++i) Add("Box", {float(i % 10) - 5, 0, 20 + float(i / 10)}, {i / 50.0f, 0, 1, 1});
  Collect();
  ASSERT_EQ(opaque.size(), 1u);
  EXPECT_EQ(opaque[0].count, 50u);
  EXPECT_EQ(instances.size(), 50u);

  struct Step {
    const char* change;
    size_t batches;
  };
  auto tex = Texture::FromPixels(1, 1, {255, 0, 0, 255});
  MeshRenderer* a = MeshRenderer::All()[3];
  MeshRenderer* b = MeshRenderer::All()[7];
  a->SetTexture(tex);
  Collect();
  EXPECT_EQ(opaque.size(), 2u) << "a texture is another material";
  b->SetTexture(tex);
  Collect();
  EXPECT_EQ(opaque.size(), 2u) << "the same texture shares the batch";
  b->receiveShadows = false;
  Collect();
  EXPECT_EQ(opaque.size(), 3u) << "shadow receiving is a material flag";
  Add("Sphere", {0, 0, 10});
  Collect();
  EXPECT_EQ(opaque.size(), 4u) << "another mesh";
  size_t total = 0;
  for (const DrawBatch& d : opaque) total += d.count;
  EXPECT_EQ(total, 51u);
  // Each instance carries its own colour and matrix: the boxes' reds went up by 1/50.
  std::vector<float> reds;
  for (const DrawBatch& d : opaque) {
    if (d.mesh != Mesh::Primitive("Box").get()) continue;
    for (uint32_t i = d.first; i < d.first + d.count; ++i) reds.push_back(instances[i].color.r);
  }
  std::sort(reds.begin(), reds.end());
  ASSERT_EQ(reds.size(), 50u);
  for (size_t i = 0; i < reds.size(); ++i) EXPECT_FLOAT_EQ(reds[i], float(i) / 50.0f);
}

TEST_F(Queue, ObjectsOutsideTheViewAreLeftOut) {
  Add("Box", {0, 0, 10});      // ahead
  Add("Box", {0, 0, -10});     // behind
  Add("Box", {60, 0, 10});     // far to the right
  Add("Box", {0, 0, 150});     // beyond the far plane
  Add("Box", {0, 0, 100.3f});  // its bounds still reach inside
  Collect();
  ASSERT_EQ(opaque.size(), 1u);
  EXPECT_EQ(opaque[0].count, 2u);
}

TEST_F(Queue, WhatStandsHigherIsDrawnBeforeTheGroundBelowIt) {
  for (int i = 0; i < 5; ++i) Add("HexPrism", {float(i) - 2, -0.25f, 10});
  Add("Box", {0, 1, 11});
  Add("Cone", {1, 2.5f, 11});
  Collect();
  ASSERT_EQ(opaque.size(), 3u);
  EXPECT_EQ(opaque[0].mesh, Mesh::Primitive("Cone").get());
  EXPECT_EQ(opaque[1].mesh, Mesh::Primitive("Box").get());
  EXPECT_EQ(opaque[2].mesh, Mesh::Primitive("HexPrism").get());
}

TEST_F(Queue, TransparentInstancesComeFarToNear) {
  Add("Box", {0, 0, 5}, {1, 0, 0, 0.5f});
  Add("Box", {0, 0, 30}, {0, 1, 0, 0.5f});
  Add("Box", {0, 0, 12}, {0, 0, 1, 0.5f});
  Add("Box", {0, 0, 8});
  Collect();
  ASSERT_EQ(opaque.size(), 1u);
  ASSERT_EQ(transparent.size(), 1u);
  ASSERT_EQ(transparent[0].count, 3u);
  const uint32_t f = transparent[0].first;
  EXPECT_EQ(instances[f].color.g, 1);
  EXPECT_EQ(instances[f + 1].color.b, 1);
  EXPECT_EQ(instances[f + 2].color.r, 1);
}

TEST_F(Queue, CastersHonourTheFlagAndWidenTheDepthRange) {
  Add("Box", {0, 0, 0});
  Add("Sphere", {2, 0, 0});
  Add("Box", {0, 0, 40})->castShadows = false;
  Add("Box", {100, 0, 0});  // outside the light's box
  queue.Refresh();
  Vec2 depth(0, 0);
  std::vector<DrawBatch> casters;
  queue.CollectCasters(Mat4(1), {-5, -5}, {5, 5}, Layers::kEverything, instances, casters, depth);
  ASSERT_EQ(casters.size(), 2u);
  EXPECT_EQ(casters[0].count + casters[1].count, 2u);
  EXPECT_LT(depth.x, -0.8f);  // the box's bounds reach to z = -0.87
  EXPECT_GT(depth.y, 0.8f);
  EXPECT_FLOAT_EQ(queue.heightRange().x, -std::sqrt(0.75f));
}

// A layer set on a parent reaches renderers below it, also ones added later; a child's own
// layer wins; views and casters both keep to the mask, and so does the height range.
TEST_F(Queue, ViewsCastersAndHeightsKeepToTheCullingMask) {
  const int shelf = Layers::NameToLayer("QueueTestShelf");
  ASSERT_GT(shelf, 0);
  MeshRenderer* ground = Add("Box", {0, 0, 10});
  GameObject* root = engine.scene().CreateObject("shelf");
  root->SetLayer(shelf);
  MeshRenderer* high = Add("Sphere", {0, 5, 20});
  high->transform().SetParent(&root->transform(), true);
  MeshRenderer* own = Add("Cone", {1, 0, 10});
  own->transform().SetParent(&root->transform(), true);
  own->gameObject().SetLayer(Layers::kDefault);
  EXPECT_EQ(high->gameObject().layer(), shelf);
  EXPECT_EQ(own->gameObject().layer(), Layers::kDefault);

  struct Case {
    uint32_t mask;
    std::vector<Mesh*> seen;
  };
  Mesh* box = &ground->sharedMesh();
  Mesh* sphere = &high->sharedMesh();
  Mesh* cone = &own->sharedMesh();
  const Case cases[] = {
      {Layers::kEverything, {box, sphere, cone}},
      {Layers::Bit(Layers::kDefault), {box, cone}},
      {Layers::Bit(shelf), {sphere}},
      {0, {}},
  };
  for (const Case& c : cases) {
    mask = c.mask;
    Collect();
    std::vector<Mesh*> seen;
    for (const DrawBatch& b : opaque) seen.push_back(b.mesh);
    std::sort(seen.begin(), seen.end());
    std::vector<Mesh*> want = c.seen;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(seen, want) << "mask " << c.mask;

    Vec2 depth(0, 0);
    std::vector<DrawBatch> casters;
    std::vector<InstanceData> casterInstances;
    queue.CollectCasters(Mat4(1), {-100, -100}, {100, 100}, c.mask, casterInstances, casters, depth);
    EXPECT_EQ(casterInstances.size(), c.seen.size()) << "mask " << c.mask;
  }
  EXPECT_LT(queue.heightRange(Layers::Bit(Layers::kDefault)).y, 2.0f);  // the high sphere is not in it
  EXPECT_GT(queue.heightRange(Layers::Bit(shelf)).x, 3.0f);
  EXPECT_EQ(queue.heightRange(0), Vec2(0));

  // Moved out from under the shelf, the sphere follows its new parent's layer.
  high->transform().SetParent(nullptr, true);
  EXPECT_EQ(high->gameObject().layer(), Layers::kDefault);
  // Under a layered parent, a new object starts on that layer.
  GameObject* late = engine.scene().CreateObject("late", &root->transform());
  EXPECT_EQ(late->layer(), shelf);
  root->SetLayer(-1);
  EXPECT_EQ(late->layer(), Layers::kDefault);
}

// Two views collected one after the other into the same arrays: the second view's first
// batch never grows the first view's last one, so each view draws all it sees.
TEST_F(Queue, EachViewKeepsItsOwnBatches) {
  Add("Box", {0, 0, 10});
  Add("Box", {1, 0, 10});
  Add("Cone", {0, 0, 12}, {1, 1, 1, 0.5f});
  Collect();
  const size_t opaqueFirst = opaque.size(), transparentFirst = transparent.size();
  ASSERT_EQ(opaqueFirst, 1u);
  ASSERT_EQ(transparentFirst, 1u);
  queue.CollectView(View(), Vec3(0), mask, instances, opaque, transparent);
  ASSERT_EQ(opaque.size(), 2u);
  ASSERT_EQ(transparent.size(), 2u);
  EXPECT_EQ(opaque[0].count, 2u);
  EXPECT_EQ(opaque[1].count, 2u);
  EXPECT_EQ(opaque[1].first, 3u);
  EXPECT_EQ(transparent[1].count, 1u);
}

TEST_F(Queue, TheRegistryFollowsEnableDisableAndDestruction) {
  MeshRenderer* a = Add("Box", {0, 0, 10});
  MeshRenderer* b = Add("Box", {0, 0, 11});
  Add("Box", {0, 0, 12});
  Collect();
  EXPECT_EQ(opaque[0].count, 3u);
  a->SetEnabled(false);
  Collect();
  EXPECT_EQ(opaque[0].count, 2u);
  b->gameObject().SetActive(false);
  Collect();
  EXPECT_EQ(opaque[0].count, 1u);
  a->SetEnabled(true);
  engine.scene().Destroy(&b->gameObject());
  engine.scene().ProcessDestructions();
  Collect();
  EXPECT_EQ(opaque[0].count, 2u);
  EXPECT_EQ(MeshRenderer::All().size(), 2u);
}

TEST_F(Queue, AnUnknownMeshIsReportedOnceAndDrawnAsABox) {
  LogCapture log;
  MeshRenderer* r = Add("Teapot", {0, 0, 10});
  EXPECT_EQ(&r->sharedMesh(), Mesh::Primitive("Box").get());
  EXPECT_EQ(&r->sharedMesh(), Mesh::Primitive("Box").get());
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"MeshRenderer on 'Teapot': unknown mesh 'Teapot'; drawing a Box"});
  r->mesh = "Cone";
  EXPECT_EQ(&r->sharedMesh(), Mesh::Primitive("Cone").get()) << "a changed name is resolved again";
}

}  // namespace
}  // namespace hx
