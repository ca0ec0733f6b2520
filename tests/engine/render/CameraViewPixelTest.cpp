// What each camera draws, checked by pixels: a culling mask leaves out the objects (and the
// shadows) of the layers it does not name, fog and shadows switched off per camera, a camera
// that waits for its target draws nowhere until it has one, and screen-sized targets
// follow the screen and free themselves with their camera.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/render/Draw2D.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/BoxSceneFrame.h"

namespace hx {
namespace {

using test::Rgb;

class CameraView : public test::BoxSceneFrame {
 protected:
  // Where the sun's ray through the red box's middle meets the ground, and open ground
  // 3 m nearer the camera.
  Vec3 Shadowed() const {
    const Vec3 q(0, 1.5f, 0);
    return q + sunForward * (q.y / -sunForward.y);
  }
  Vec3 Lit() const { return Shadowed() + Vec3(0, 0, -3); }
  bool IsRed(Rgb c) const { return c.r > 0.3f && c.g < c.r * 0.25f && c.b < c.r * 0.25f; }
  // A second camera at the main one's pose, drawing into a screen-sized target that covers
  // the whole screen: the screen then shows what it drew.
  Camera* AddShownCamera() {
    GameObject* o = engine.scene().CreateObject("Shown camera");
    o->transform().SetPosition(camera->transform().position());
    o->transform().SetRotation(camera->transform().rotation());
    auto* c = o->AddComponent<Camera>();
    shown = RenderTarget::ScreenSized();
    c->SetTargetTexture(shown);
    return c;
  }
  void DrawShown() {
    Draw2D::Quad(shown->texture().get(), {0, 0}, {float(kWidth), float(kHeight)}, {0, 0}, {1, 1}, {1, 1, 1, 1});
    Draw();
  }
  std::shared_ptr<RenderTarget> shown;
};

TEST_F(CameraView, ACameraDrawsOnlyTheLayersInItsMaskAndTheirShadows) {
  BuildFixture();
  const int hidden = Layers::NameToLayer("PixelTestHidden");
  ASSERT_GT(hidden, 0);
  MeshRenderer* red = MeshRenderer::All()[1];
  ASSERT_EQ(red->color, (Color{1, 0, 0, 1}));
  red->gameObject().SetLayer(hidden);
  struct Case {
    std::vector<std::string> mask;
    bool seesBox;
  };
  const Case cases[] = {
      {{"Everything"}, true},
      {{"Default"}, false},
      {{"Default", "PixelTestHidden"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask.size() > 1 ? "both" : c.mask[0]);
    camera->cullingMask = c.mask;
    Draw();
    EXPECT_EQ(IsRed(AtWorld({0, 1, -0.5f})), c.seesBox);
    const float inShadow = AtWorld(Shadowed()).Luma(), inSun = AtWorld(Lit()).Luma();
    if (c.seesBox) EXPECT_LT(inShadow, inSun * 0.8f);
    else EXPECT_NEAR(inShadow, inSun, 0.02f) << "a box the camera does not see casts no shadow in its view";
  }
  // Picking through the camera ignores the mask: the ray still meets the box's place.
  const Ray ray = camera->ScreenPointToRay(Vec2(camera->WorldToScreenPoint({0, 1, -0.5f})));
  EXPECT_GT(glm::dot(glm::normalize(Vec3(0, 1, -0.5f) - ray.origin), ray.direction), 0.999f);
}

TEST_F(CameraView, ACameraWithoutFogShowsAFarObjectInItsOwnColour) {
  BuildFixture();
  renderer.defaultEnvironment().fogColor = {0.2f, 0.9f, 0.2f, 1};
  renderer.defaultEnvironment().fogStart = 20;
  renderer.defaultEnvironment().fogEnd = 60;
  Add("Box", {6, 4, 90}, {8, 8, 1}, {0.9f, 0.1f, 0.1f, 1});  // beyond the fog's end
  for (bool fog : {true, false}) {
    SCOPED_TRACE(fog ? "fog" : "no fog");
    camera->fog = fog;
    Draw();
    const Rgb far = AtWorld({6, 4, 89.5f});
    if (fog) {
      EXPECT_NEAR(far.g, 0.9f, 0.02f);
    } else {
      EXPECT_GT(far.r, 0.5f);
      EXPECT_LT(far.g, 0.2f);
    }
  }
}

// With shadows off the main camera's view has no shadow and no shadow map is drawn (the draw
// calls of a frame without shadows); a second camera without them draws none while the main
// one keeps its own.
TEST_F(CameraView, ShadowsSwitchOffPerCamera) {
  BuildFixture();
  renderer.options().shadows = false;
  Draw();
  const int withoutShadows = renderer.stats().drawCalls;
  renderer.options().shadows = true;
  camera->shadows = false;
  Draw();
  EXPECT_EQ(renderer.stats().drawCalls, withoutShadows) << "no casters drawn for a camera without shadows";
  EXPECT_NEAR(AtWorld(Shadowed()).Luma(), AtWorld(Lit()).Luma(), 0.02f);

  camera->shadows = true;
  Camera* second = AddShownCamera();
  for (bool shadows : {true, false}) {
    SCOPED_TRACE(shadows ? "second with shadows" : "second without");
    second->shadows = shadows;
    DrawShown();
    EXPECT_TRUE(IsRed(AtWorld({0, 1, -0.5f}))) << "the target shows the same picture, the right way up";
    const float inShadow = AtWorld(Shadowed()).Luma(), inSun = AtWorld(Lit()).Luma();
    if (shadows) EXPECT_LT(inShadow, inSun * 0.8f);
    else EXPECT_NEAR(inShadow, inSun, 0.02f);
  }
}

TEST_F(CameraView, ACameraWaitingForItsTargetDrawsNothingUntilItHasOne) {
  BuildFixture();
  GameObject* o = engine.scene().CreateObject("Waiting camera");
  o->transform().SetPosition({0, 3, -12});
  auto* waiting = o->AddComponent<Camera>();
  waiting->waitForTarget = true;
  waiting->clearFlags = CameraClear::SolidColor;
  waiting->backgroundColor = {1, 0, 1, 1};
  waiting->depth = 10;  // would draw over the main camera
  auto magenta = [](Rgb c) { return c.r > 0.99f && c.g < 0.01f && c.b > 0.99f; };
  for (int frame = 0; frame < 2; ++frame) {
    Draw();
    EXPECT_TRUE(IsRed(AtWorld({0, 1, -0.5f}))) << "the main camera's picture, frame " << frame;
    EXPECT_FALSE(magenta(At({kWidth / 2.0f, kHeight - 2.0f})));
    EXPECT_EQ(Camera::main(), camera);
  }
  auto target = RenderTarget::Create(32, 32);
  waiting->SetTargetTexture(target);
  Draw2D::Quad(target->texture().get(), {50, 300}, {100, 350}, {0, 0}, {1, 1}, {1, 1, 1, 1});
  Draw();
  EXPECT_TRUE(magenta(At({52, 348}))) << "it draws into the target it was given (clear above its horizon)";
  // The waiting camera sees the ground and the box too; the main camera's view still has them.
  EXPECT_TRUE(IsRed(AtWorld({0, 1, -0.5f})));
  EXPECT_EQ(Camera::main(), camera);
}

// The shop's pattern: a template holding a waiting camera gets a screen-sized target at each
// opening and is destroyed at each closing; no target (and no GL object) outlives it.
TEST_F(CameraView, ScreenSizedTargetsFollowTheScreenAndGoWithTheirCamera) {
  BuildFixture();
  GameObject* proto = engine.scene().CreateObject("Popup");
  proto->SetActive(false);
  GameObject* camObject = engine.scene().CreateObject("Popup camera", &proto->transform());
  camObject->transform().SetPosition({0, 50, 0});
  auto* protoCam = camObject->AddComponent<Camera>();
  protoCam->waitForTarget = true;
  protoCam->clearFlags = CameraClear::SolidColor;
  protoCam->backgroundColor = {0, 0, 1, 1};
  const int live = RenderTarget::LiveCount();
  std::vector<std::shared_ptr<Texture>> shownTextures;
  for (int i = 0; i < 20; ++i) {
    GameObject* popup = engine.scene().Instantiate(*proto);
    popup->SetActive(true);
    Camera* cam = popup->GetComponentInChildren<Camera>();
    ASSERT_NE(cam, nullptr);
    auto target = RenderTarget::ScreenSized();
    cam->SetTargetTexture(target);
    shownTextures.push_back(target->texture());
    target.reset();  // the camera (and whatever shows the texture) keep it
    Draw();
    ASSERT_TRUE(cam->targetTexture()->hasGlObjects());
    EXPECT_EQ(cam->targetTexture()->width(), kWidth);
    EXPECT_EQ(cam->targetTexture()->height(), kHeight);
    EXPECT_NE(shownTextures.back()->GlName(), 0u);
    engine.scene().Destroy(popup);
    engine.scene().ProcessDestructions();
    EXPECT_EQ(RenderTarget::LiveCount(), live) << "opening " << i;
    EXPECT_EQ(shownTextures.back()->GlName(), 0u) << "the colour texture went with the target";
  }

  // A target that follows the screen takes the new size at the next draw.
  Camera* second = AddShownCamera();
  Screen::SetSize(kWidth / 2, kHeight / 2);
  engine.Frame(1.0f / 60);
  EXPECT_EQ(second->targetTexture()->width(), kWidth / 2);
  EXPECT_EQ(second->targetTexture()->height(), kHeight / 2);
  EXPECT_EQ(shown->texture()->width(), kWidth / 2);
  Screen::SetSize(kWidth, kHeight);
  DrawShown();
  EXPECT_EQ(second->targetTexture()->width(), kWidth);
  EXPECT_TRUE(IsRed(AtWorld({0, 1, -0.5f})));
}

// A screen-sized target is drawn at the scene's resolution scale (the shop's carousel costs
// what the scene costs at the level in use), and shown over the whole screen it still shows
// the box where the main camera would.
TEST_F(CameraView, ScreenSizedTargetsFollowTheResolutionScale) {
  BuildFixture();
  AddShownCamera();
  struct Case {
    float scale;
    int width, height;
  };
  // The window is 270x480.
  for (const Case& c : {Case{0.5f, 135, 240}, Case{0.75f, 203, 360}, Case{0.1f, 68, 120} /* no lower than a quarter */,
                        Case{1.0f, kWidth, kHeight}}) {
    renderer.options().resolutionScale = c.scale;
    DrawShown();
    EXPECT_EQ(shown->width(), c.width) << c.scale;
    EXPECT_EQ(shown->height(), c.height) << c.scale;
    EXPECT_TRUE(IsRed(AtWorld({0, 1, -0.5f}))) << c.scale;
  }
}

}  // namespace
}  // namespace hx
