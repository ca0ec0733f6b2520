// Camera maths against the projection worked out by hand: a table of world points and where
// they must land on a 1000x800 screen, for a camera looking down +z and for a turned one;
// round trips between screen and world; orthographic cameras; which camera is main.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Screen.h"

namespace hx {
namespace {

// The tolerance is absolute and applies to each component on its own.
void ExpectNear(Vec3 a, Vec3 b, float tol, const char* what) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

class CameraMaths : public ::testing::Test {
 protected:
  // The screen size is global state, so TearDown sets another size again for whatever runs next.
  void SetUp() override { Screen::SetSize(1000, 800); }
  void TearDown() override { Screen::SetSize(1080, 1920); }
  Camera* MakeCamera(Vec3 position, Vec3 euler, float fov = 90) {
    GameObject* o = engine.scene().CreateObject("Camera");
    o->transform().SetPosition(position);
    o->transform().SetEulerAngles(euler);
    auto* c = o->AddComponent<Camera>();
    c->fieldOfView = fov;
    c->nearClipPlane = 0.5f;
    c->farClipPlane = 100;
    return c;
  }
  // A new engine for each test, so no camera is left over from the one before.
  Engine engine;
};

// With a vertical field of view of 90 degrees, a point at depth d reaches the top edge at
// height d, and the side edge at d times the aspect (1.25).
TEST_F(CameraMaths, WorldToScreenMatchesTheProjectionTable) {
  struct Row {
    const char* what;
    // In screen, x and y are pixels from the bottom left and z is the depth along the camera's
    // forward axis.
    Vec3 camPos, camEuler, world, screen;
  };
  // At depth 4 the view is 4 high and 5 wide on each side of the centre, so (-5, -4, 4) lands on
  // pixel (0, 0). At depth 10 the half width is 12.5, so 6.25 to the right is half of that: 500 +
  // 250 = 750. Height 5 at depth 10 gives 400 + 200 = 600.
  const Row rows[] = {
      {"straight ahead is the centre", {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {500, 400, 10}},
      {"+x is to the right (left-handed)", {0, 0, 0}, {0, 0, 0}, {12.5f, 0, 10}, {1000, 400, 10}},
      {"+y is up, pixels from the bottom", {0, 0, 0}, {0, 0, 0}, {0, 5, 10}, {500, 600, 10}},
      {"bottom-left corner", {0, 0, 0}, {0, 0, 0}, {-5, -4, 4}, {0, 0, 4}},
      {"camera moved: only relative position counts", {3, 2, -5}, {0, 0, 0}, {3, 2, 5}, {500, 400, 10}},
      {"turned right 90 degrees: +x is ahead", {0, 0, 0}, {0, 90, 0}, {10, 0, 0}, {500, 400, 10}},
      {"turned right: -z is now to the right", {0, 0, 0}, {0, 90, 0}, {10, 0, -6.25f}, {750, 400, 10}},
      {"pitched down 90: +z is up the screen", {0, 10, 0}, {90, 0, 0}, {0, 0, 5}, {500, 600, 10}},
      {"behind the camera: negative depth", {0, 0, 0}, {0, 0, 0}, {0, 0, -3}, {500, 400, -3}},
  };
  for (const Row& r : rows) {
    Camera* c = MakeCamera(r.camPos, r.camEuler);
    ExpectNear(c->WorldToScreenPoint(r.world), r.screen, 0.05f, r.what);
    // Destroying only marks the object; ProcessDestructions carries it out, so the rows' cameras
    // do not pile up in the scene.
    engine.scene().Destroy(&c->gameObject());
    engine.scene().ProcessDestructions();
  }
}

TEST_F(CameraMaths, ScreenAndWorldRoundTrip) {
  // Pitched and turned at once, so an error in the order of the rotations or in one axis would
  // show.
  Camera* c = MakeCamera({1, 4, -6}, {25, -30, 0}, 60);
  const Vec3 points[] = {{0, 0, 0}, {2, 1, 3}, {-4, 0.5f, 8}, {1, 4, 20}};
  for (Vec3 p : points) {
    // The depth kept in z is what lets ScreenToWorldPoint find the one point on the pixel's ray.
    const Vec3 s = c->WorldToScreenPoint(p);
    ExpectNear(c->ScreenToWorldPoint(s), p, 1e-3f, "screen to world");
    const Ray ray = c->ScreenPointToRay(Vec2(s));
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    // The ray starts on the near plane and passes through the point.
    EXPECT_NEAR(glm::dot(ray.origin - c->transform().position(), c->transform().forward()), c->nearClipPlane, 1e-3f);
    // The direction has length 1, so this dot product is the distance along the ray to the foot of
    // the perpendicular from p. If the ray passes through p, that foot is p itself.
    const float along = glm::dot(p - ray.origin, ray.direction);
    ExpectNear(ray.GetPoint(along), p, 1e-3f, "ray through the point");
  }
}

// Ties the matrix used for drawing to the viewport function: dividing clip coordinates by w gives
// -1 to 1, and adding 1 and halving gives the viewport's 0 to 1.
TEST_F(CameraMaths, ViewportAndProjectionAgree) {
  Camera* c = MakeCamera({0, 2, -4}, {10, 0, 0}, 50);
  const Vec3 p(0.7f, 1.1f, 3);
  const Vec4 clip = c->viewProjectionMatrix() * Vec4(p, 1);
  const Vec3 v = c->WorldToViewportPoint(p);
  EXPECT_NEAR(v.x, (clip.x / clip.w + 1) / 2, 1e-5f);
  EXPECT_NEAR(v.y, (clip.y / clip.w + 1) / 2, 1e-5f);
  // GL depth of a point on the near and far planes.
  const Vec3 fwd = c->transform().forward(), eye = c->transform().position();
  // Points straight ahead at the two clip distances must come out at the ends of GL's depth range,
  // -1 for near and 1 for far.
  for (float d : {c->nearClipPlane, c->farClipPlane}) {
    Vec4 q = c->viewProjectionMatrix() * Vec4(eye + fwd * d, 1);
    EXPECT_NEAR(q.z / q.w, d == c->nearClipPlane ? -1.0f : 1.0f, 1e-4f);
  }
}

TEST_F(CameraMaths, OrthographicCamerasKeepSizeWithDistance) {
  Camera* c = MakeCamera({0, 0, 0}, {0, 0, 0});
  c->orthographic = true;
  c->orthographicSize = 4;  // half height; half width 5 at this aspect
  // The same x and y at depths 2 and 50 give the same pixel; only the reported depth differs.
  ExpectNear(c->WorldToScreenPoint({5, 4, 2}), {1000, 800, 2}, 1e-3f, "near corner");
  ExpectNear(c->WorldToScreenPoint({5, 4, 50}), {1000, 800, 50}, 1e-3f, "far corner");
  // Pixel 750 is 250 right of the centre, half of the half width, so the ray starts at x = 2.5.
  // Its z is the near plane's 0.5.
  const Ray r = c->ScreenPointToRay(Vec2(750, 400));
  ExpectNear(r.direction, {0, 0, 1}, 1e-5f, "parallel rays");
  ExpectNear(r.origin, {2.5f, 0, 0.5f}, 1e-4f, "from the near plane");
}

// The screen stays 1000x800 throughout, so the 64x32 answers can only come from the target.
TEST_F(CameraMaths, TargetSizeWinsOverTheScreen) {
  Camera* c = MakeCamera({0, 0, 0}, {0, 0, 0});
  EXPECT_EQ(c->pixelWidth(), 1000);
  c->SetTargetTexture(RenderTarget::Create(64, 32));
  EXPECT_EQ(c->pixelWidth(), 64);
  EXPECT_EQ(c->pixelHeight(), 32);
  ExpectNear(c->WorldToScreenPoint({0, 0, 7}), {32, 16, 7}, 1e-3f, "centre of the target");
}

// The steps build on each other: each changes one thing about cameras a and b, then both are
// switched off so that the later cameras are judged alone.
TEST_F(CameraMaths, MainIsTheMarkedOrTaggedCameraElseTheFirstOnScreen) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* a = MakeCamera({0, 0, 0}, {0, 0, 0});
  Camera* b = MakeCamera({0, 0, 0}, {0, 0, 0});
  EXPECT_EQ(Camera::main(), a) << "no mark: the first enabled";
  b->gameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), b) << "tagged";
  a->isMain = true;
  EXPECT_EQ(Camera::main(), a) << "marked, and first";
  a->SetEnabled(false);
  EXPECT_EQ(Camera::main(), b) << "disabled cameras do not count";
  b->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* rt = MakeCamera({0, 0, 0}, {0, 0, 0});
  rt->SetTargetTexture(RenderTarget::Create(8, 8));
  EXPECT_EQ(Camera::main(), nullptr) << "a camera drawing into a texture is not main unless marked";
  Camera* waiting = MakeCamera({0, 0, 0}, {0, 0, 0});
  waiting->waitForTarget = true;
  waiting->isMain = true;
  EXPECT_EQ(Camera::main(), nullptr) << "a camera waiting for its target is never main, even marked";
  EXPECT_FALSE(waiting->draws());
  // Having a target lets the camera draw, but waitForTarget is still set, so it does not become
  // main although it is marked.
  waiting->SetTargetTexture(RenderTarget::Create(8, 8));
  EXPECT_TRUE(waiting->draws());
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraMaths, ACullingMaskNamesLayersOrEverything) {
  // NameToLayer gives an unknown name a layer of its own, unlike Find at the end of this test,
  // which answers -1.
  const int shelf = Layers::NameToLayer("CameraTestShelf");
  // Layer 0 is Default, so a new name has to get a higher number for its bit to differ.
  ASSERT_GT(shelf, 0);
  struct Case {
    std::vector<std::string> names;
    uint32_t bits;
  };
  // Each name adds its layer's bit, and "Everything" sets them all wherever it stands in the list.
  // An unknown name or an empty list adds none, so such a camera sees nothing.
  const Case cases[] = {
      {{"Everything"}, Layers::kEverything},
      {{"Default"}, 1u},
      {{"Default", "CameraTestShelf"}, 1u | Layers::Bit(shelf)},
      {{"CameraTestShelf", "Everything"}, Layers::kEverything},
      {{"CameraTestNeverUsed"}, 0u},  // looked up, not added
      {{}, 0u},
  };
  Camera* c = MakeCamera({0, 0, 0}, {0, 0, 0});
  EXPECT_EQ(c->cullingBits(), Layers::kEverything) << "by default a camera sees every layer";
  for (const Case& k : cases) {
    c->cullingMask = k.names;
    EXPECT_EQ(c->cullingBits(), k.bits) << k.names.size();
  }
  // Working out a mask must not use up a layer for a name that nothing else knows.
  EXPECT_EQ(Layers::Find("CameraTestNeverUsed"), -1);
}

TEST_F(CameraMaths, AScreenSizedTargetFollowsTheScreen) {
  Camera* c = MakeCamera({0, 0, 0}, {0, 0, 0});
  // Compared by difference, since targets made elsewhere may still be alive.
  const int before = RenderTarget::LiveCount();
  {
    auto t = RenderTarget::ScreenSized();
    EXPECT_EQ(RenderTarget::LiveCount(), before + 1);
    EXPECT_TRUE(t->followsScreen());
    EXPECT_EQ(t->width(), 1000);
    EXPECT_EQ(t->height(), 800);
    c->SetTargetTexture(t);
    // Nothing is drawn after this, so the new size has to reach the camera through the target
    // itself.
    Screen::SetSize(500, 900);
    EXPECT_EQ(c->pixelWidth(), 500) << "the camera's maths follow the screen before the next draw";
    EXPECT_FLOAT_EQ(c->aspect(), 500.0f / 900.0f);
    // This target is a temporary and is gone at the end of the statement, so the count below does
    // not include it.
    EXPECT_FALSE(RenderTarget::Create(4, 4)->followsScreen());
  }
  // The local pointer went out of scope, which leaves the camera as the only owner.
  EXPECT_EQ(RenderTarget::LiveCount(), before + 1) << "the camera keeps its target";
  // Clearing the camera's target drops that last reference, and the count returns to where it
  // began.
  c->SetTargetTexture(nullptr);
  EXPECT_EQ(RenderTarget::LiveCount(), before);
}

}  // namespace
}  // namespace hx
