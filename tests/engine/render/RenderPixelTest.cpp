// The renderer drawing real frames (SDL's offscreen driver, Mesa's software GL) of a small
// fixture built in code, checked by pixels: a red box where the camera projects it, the sky
// gradient where rays leave the scene, a shadow behind the box darker than open ground, the
// nearer of two boxes in front, fog swallowing a far box, the 2D pass with blending and
// clipping, a camera drawing into a render target shown through the 2D pass, and batching
// counted in draw calls.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/app/Window.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/GlShader.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualityLadder.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/BoxSceneFrame.h"

namespace hx {
namespace {

using test::Rgb;

class Frame : public test::BoxSceneFrame {};

// A one-pixel black and white checkerboard, 64 pixels a side.
std::shared_ptr<Texture> Checkerboard() {
  constexpr int kSide = 64;
  std::vector<uint8_t> checker;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      for (int c = 0; c < 4; ++c) checker.push_back(c == 3 || (x + y) % 2 ? 255 : 0);
  return Texture::FromPixels(kSide, kSide, std::move(checker));
}

TEST_F(Frame, TheScreenIsTheDrawableSize) {
  EXPECT_EQ(Screen::width(), window->drawableWidth());
  EXPECT_EQ(Screen::height(), window->drawableHeight());
  EXPECT_EQ(Screen::width(), kWidth);
}

TEST_F(Frame, TheBoxIsRedWhereTheCameraProjectsIt) {
  BuildFixture();
  Draw();
  const Rgb c = AtWorld({0, 1, -0.5f});  // the middle of the face towards the camera
  EXPECT_GT(c.r, 0.3f);
  EXPECT_LT(c.g, c.r * 0.25f);
  EXPECT_LT(c.b, c.r * 0.25f);
  // Beside the box, a few pixels off its edge, is the grey ground.
  const Rgb g = AtWorld({1.5f, 0, -1.5f});
  EXPECT_NEAR(g.r, g.g, 0.03f);
  EXPECT_NEAR(g.g, g.b, 0.06f);
}

TEST_F(Frame, RaysThatMissEverythingShowTheSkyGradient) {
  BuildFixture();
  renderer.defaultEnvironment().skyTopColor = {0.1f, 0.3f, 0.9f, 1};
  renderer.defaultEnvironment().skyHorizonColor = {0.9f, 0.95f, 1.0f, 1};
  Draw();
  const Environment& e = renderer.environment();
  int checked = 0;
  for (float fy : {0.99f, 0.95f, 0.9f}) {
    for (float fx : {0.1f, 0.5f, 0.9f}) {
      const Vec2 p(fx * kWidth, fy * kHeight);
      const float up = camera->ScreenPointToRay(p).direction.y;
      ASSERT_GT(up, 0.05f) << "the fixture's camera must see sky at " << fy;
      const float t = std::pow(up, 0.55f);
      const Rgb want{e.skyHorizonColor.r + (e.skyTopColor.r - e.skyHorizonColor.r) * t,
                     e.skyHorizonColor.g + (e.skyTopColor.g - e.skyHorizonColor.g) * t,
                     e.skyHorizonColor.b + (e.skyTopColor.b - e.skyHorizonColor.b) * t};
      const Rgb got = At(p);
      EXPECT_NEAR(got.r, want.r, 0.03f) << fx << "," << fy;
      EXPECT_NEAR(got.g, want.g, 0.03f) << fx << "," << fy;
      EXPECT_NEAR(got.b, want.b, 0.03f) << fx << "," << fy;
      ++checked;
    }
  }
  EXPECT_EQ(checked, 9);
  // Higher up is bluer.
  EXPECT_LT(At({kWidth / 2.0f, kHeight - 2.0f}).r, At({kWidth / 2.0f, kHeight * 0.86f}).r);
}

TEST_F(Frame, GroundBehindTheBoxFromTheSunIsShadowed) {
  BuildFixture();
  Draw();
  // Where the sun's ray through the box's middle (1.5 m up) meets the ground...
  const Vec3 q(0, 1.5f, 0);
  const Vec3 shadowed = q + sunForward * (q.y / -sunForward.y);
  // ...and the same ground 3 m nearer the camera, clear of the box's shadow.
  const Vec3 lit = shadowed + Vec3(0, 0, -3);
  const float inShadow = AtWorld(shadowed).Luma(), inSun = AtWorld(lit).Luma();
  EXPECT_LT(inShadow, inSun * 0.8f) << "shadow " << inShadow << " sun " << inSun;
  EXPECT_GT(inShadow, inSun * 0.3f) << "shadows are soft and lit by the sky, never black";

  renderer.options().shadows = false;
  Draw();
  EXPECT_NEAR(AtWorld(shadowed).Luma(), AtWorld(lit).Luma(), 0.02f) << "without shadows the ground is even";
}

TEST_F(Frame, TheNearerBoxHidesTheFartherOne) {
  BuildFixture();
  // The blue box is created first, so the big yellow one behind it is drawn after it in the
  // same batch: only the depth test keeps blue in front.
  Add("Box", {-1.5f, 0.5f, -1}, {1, 1, 1}, {0, 0, 1, 1});
  Add("Box", {-1.5f, 1, 3}, {3, 2, 1}, {1, 1, 0, 1});
  Draw();
  const Rgb c = AtWorld({-1.5f, 0.5f, -1.5f});
  EXPECT_GT(c.b, 0.25f);
  EXPECT_LT(c.r, c.b * 0.3f);
  const Rgb y = AtWorld({-2.6f, 1.8f, 2.5f});  // the yellow box where blue does not cover it
  EXPECT_GT(y.r, 0.3f);
  EXPECT_GT(y.g, 0.3f);
  EXPECT_LT(y.b, y.r * 0.3f);
}

TEST_F(Frame, FarAwayThingsFadeIntoTheFog) {
  BuildFixture();
  renderer.defaultEnvironment().fogColor = {0.2f, 0.9f, 0.2f, 1};
  renderer.defaultEnvironment().fogStart = 20;
  renderer.defaultEnvironment().fogEnd = 60;
  Add("Box", {0, 1, 10}, {1, 1, 1}, {0.9f, 0.1f, 0.1f, 1});  // near: its own colour
  Add("Box", {6, 4, 90}, {8, 8, 1}, {0.9f, 0.1f, 0.1f, 1});  // beyond the fog's end
  Draw();
  const Rgb nearBox = AtWorld({0, 1, 9.5f});
  EXPECT_GT(nearBox.r, nearBox.g * 2);
  const Rgb farBox = AtWorld({6, 4, 89.5f});
  EXPECT_NEAR(farBox.r, 0.2f, 0.02f);
  EXPECT_NEAR(farBox.g, 0.9f, 0.02f);
}

TEST_F(Frame, The2DPassBlendsAndClipsOverTheScene) {
  BuildFixture();
  // An opaque green square; half-transparent white over the red box; a blue quad clipped
  // to its left half.
  Draw2D::Quad(nullptr, {10, 10}, {40, 40}, {0, 0}, {1, 1}, {0, 1, 0, 1});
  const Vec2 box = Vec2(camera->WorldToScreenPoint({0, 1, -0.5f}));
  Draw2D::Quad(nullptr, box - Vec2(4), box + Vec2(4), {0, 0}, {1, 1}, {1, 1, 1, 0.5f});
  Draw2D::Quad(nullptr, {100, 10}, {140, 40}, {0, 0}, {1, 1}, {0, 0, 1, 1}, ClipRect{100, 10, 20, 30});
  // A textured quad: a 2x1 texture, black left and white right, top row first.
  auto tex = Texture::FromPixels(2, 1, {0, 0, 0, 255, 255, 255, 255, 255});
  tex->SetSmooth(false);
  Draw2D::Quad(tex.get(), {200, 10}, {240, 40}, {0, 0}, {1, 1}, {1, 1, 1, 1});
  // A coverage mask (a font atlas's kind), empty left and full right, tinted yellow over the
  // green square's colour: it shows white times the tint where covered, nothing elsewhere.
  Draw2D::Quad(nullptr, {150, 50}, {190, 80}, {0, 0}, {1, 1}, {0, 1, 0, 1});
  auto mask = Texture::FromAlpha(2, 1, {0, 255});
  mask->SetSmooth(false);
  Draw2D::Quad(mask.get(), {150, 50}, {190, 80}, {0, 0}, {1, 1}, {1, 1, 0, 1});
  engine.Frame(1.0f / 60);
  // Nothing in the queue reaches the next frame.
  EXPECT_EQ(Draw2D::QueuedVertices(), 0u);
  ASSERT_TRUE(renderer.ReadPixels(pixels, width, height));
  const Rgb g = At({25, 25});
  EXPECT_GT(g.g, 0.99f);
  EXPECT_LT(g.r, 0.01f);
  const Rgb pink = At(box);
  EXPECT_GT(pink.r, 0.6f);
  EXPECT_GT(pink.g, 0.45f);  // red under half white
  EXPECT_LT(pink.g, 0.8f);
  EXPECT_GT(At({110, 25}).b, 0.99f);
  EXPECT_LT(At({130, 25}).b, 0.9f) << "clipped away";
  EXPECT_LT(At({205, 25}).Luma(), 0.01f);
  EXPECT_GT(At({235, 25}).Luma(), 0.99f);
  const Rgb uncovered = At({155, 65}), covered = At({185, 65});
  EXPECT_LT(uncovered.r, 0.01f);
  EXPECT_GT(uncovered.g, 0.99f);
  EXPECT_GT(covered.r, 0.99f);
  EXPECT_GT(covered.g, 0.99f);
  EXPECT_LT(covered.b, 0.01f);
}

TEST_F(Frame, ASmoothTextureDrawnSmallShowsTheMeanOfItsPixels) {
  // A one-pixel black and white checkerboard drawn eight times smaller: its mip levels
  // average to grey; missing or unfiltered levels would show black, white or stripes.
  auto tex = Checkerboard();
  Draw2D::Quad(tex.get(), {20, 300}, {28, 308}, {0, 0}, {1, 1}, {1, 1, 1, 1});
  Draw();
  for (Vec2 p : {Vec2(22, 302), Vec2(25, 305)}) {
    const Rgb c = At(p);
    EXPECT_NEAR(c.r, 0.5f, 0.08f) << p.x << "," << p.y;
    EXPECT_NEAR(c.g, c.r, 0.01f);
    EXPECT_NEAR(c.b, c.r, 0.01f);
  }
}

// Scene textures read one mip level on the rungs without trilinear filtering: the ground's
// checkerboard, seen ever smaller towards the horizon, then shows a different picture where
// trilinear filtering blends two levels, yet both average it to grey far off; and a texture
// without mip levels (a render target's) still draws on a mesh, where the one-level filter
// would leave it incomplete (black).
TEST_F(Frame, BilinearRungsReadOneMipLevelAndSpareTexturesWithoutLevels) {
  BuildFixture();
  renderer.options().shadows = false;
  auto tex = Checkerboard();
  MeshRenderer* ground = MeshRenderer::All()[0];
  ground->color = {1, 1, 1, 1};
  ground->SetTexture(tex);
  GameObject* o = engine.scene().CreateObject("Target camera");
  o->transform().SetPosition({0, 50, 0});
  o->transform().SetEulerAngles({-90, 0, 0});  // nothing but its clear
  auto* targetCamera = o->AddComponent<Camera>();
  targetCamera->clearFlags = CameraClear::SolidColor;
  targetCamera->backgroundColor = {1, 0, 1, 1};
  targetCamera->SetTargetTexture(RenderTarget::Create(16, 16));
  Add("Box", {2, 1, 0}, {1, 2, 1}, {1, 1, 1, 1})->SetTexture(targetCamera->targetTexture()->texture());
  std::vector<std::vector<uint8_t>> frames;
  for (bool trilinear : {true, false}) {
    SCOPED_TRACE(trilinear ? "trilinear" : "bilinear");
    renderer.options().trilinear = trilinear;
    Draw();
    frames.push_back(pixels);
    const Rgb far = AtWorld({-3, 0, 28});
    EXPECT_NEAR(far.r, far.g, 0.02f);
    EXPECT_GT(far.r, 0.25f) << "the far ground averages the checkerboard";
    EXPECT_LT(far.r, 0.75f);
    const Rgb shown = AtWorld({2, 1, -0.5f});
    EXPECT_GT(shown.r, 0.3f) << "the render target's texture draws";
    EXPECT_LT(shown.g, shown.r * 0.25f);
    EXPECT_GT(shown.b, 0.3f);
  }
  int differ = 0;
  for (size_t i = 0; i < frames[0].size(); i += 4) differ += std::abs(int(frames[0][i]) - int(frames[1][i])) > 24;
  EXPECT_GT(differ, 100) << "bilinear rungs read one level where trilinear blends two";
}

TEST_F(Frame, ACameraDrawsIntoARenderTargetTheUiCanShow) {
  BuildFixture();
  GameObject* o = engine.scene().CreateObject("Minimap camera");
  o->transform().SetPosition({0, 50, 0});
  o->transform().SetEulerAngles({-90, 0, 0});  // looking straight up: nothing but its clear
  auto* mini = o->AddComponent<Camera>();
  mini->clearFlags = CameraClear::SolidColor;
  mini->backgroundColor = {1, 0, 1, 1};
  auto target = RenderTarget::Create(32, 32);
  mini->SetTargetTexture(target);
  engine.Frame(1.0f / 60);  // the target gets drawn
  EXPECT_EQ(Camera::main(), camera) << "a target camera does not take over the screen";
  Draw2D::Quad(target->texture().get(), {50, 300}, {100, 350}, {0, 0}, {1, 1}, {1, 1, 1, 1});
  Draw();
  const Rgb m = At({75, 325});
  EXPECT_GT(m.r, 0.99f);
  EXPECT_LT(m.g, 0.01f);
  EXPECT_GT(m.b, 0.99f);
  EXPECT_LT(At({kWidth / 2.0f, kHeight - 2.0f}).g, 0.99f);
  EXPECT_GT(At({kWidth / 2.0f, kHeight - 2.0f}).g, 0.5f) << "the screen still shows the main camera's sky";
}

TEST_F(Frame, ObjectsSharingMeshAndTextureAreOneDrawCall) {
  BuildFixture();
  renderer.options().shadows = false;
  for (int i = 0; i < 200; ++i)
    Add("Box", {float(i % 20) * 0.3f - 3, 0.1f, float(i / 20) * 0.3f + 1}, {0.2f, 0.2f, 0.2f},
        {float(i % 7) / 7, 0.5f, float(i % 3) / 3, 1});
  struct Step {
    const char* what;
    int drawCalls;  // scene batches + the sky + the scene's copy to the window
  };
  Draw();
  EXPECT_EQ(renderer.stats().drawCalls, 1 + 2) << "ground, red box and 200 boxes: one batch";
  auto tex = Texture::FromPixels(1, 1, {200, 200, 200, 255});
  MeshRenderer::All()[5]->SetTexture(tex);
  Draw();
  EXPECT_EQ(renderer.stats().drawCalls, 2 + 2) << "a textured box";
  Add("Sphere", {2, 1, 2}, {1, 1, 1}, {});
  Draw();
  EXPECT_EQ(renderer.stats().drawCalls, 3 + 2) << "a sphere";
  renderer.options().shadows = true;
  Draw();
  EXPECT_EQ(renderer.stats().drawCalls, 3 + 2 + 2) << "shadow casters: one per mesh";
  const int64_t boxTris = 12, triangles = renderer.stats().triangles;
  EXPECT_GE(triangles, 202 * boxTris + int64_t(Mesh::Primitive("Sphere")->triangleCount()));
}

// Every rung of the quality ladder still draws the game: the red box, the ground, and a
// shadow exactly on the rungs that have one; the frame read back is the window's size
// whatever the scene's resolution.
TEST_F(Frame, EachQualityLevelDrawsTheSceneWithShadowsOnlyWhereItHasThem) {
  BuildFixture();
  const Vec3 q(0, 1.5f, 0);
  const Vec3 shadowed = q + sunForward * (q.y / -sunForward.y);
  const Vec3 lit = shadowed + Vec3(0, 0, -3);
  struct Case {
    QualityLevel level;
    bool shadows;
  };
  for (const Case& c :
       {Case{QualityLevel::Low, false}, Case{QualityLevel::Medium, true}, Case{QualityLevel::High, true}}) {
    SCOPED_TRACE(QualityLadder::Name(c.level));
    renderer.ApplyQuality(QualityLadder::Settings(c.level));
    Draw();
    const Rgb box = AtWorld({0, 1, -0.5f});
    EXPECT_GT(box.r, 0.3f);
    EXPECT_LT(box.g, box.r * 0.25f);
    const float inShadow = AtWorld(shadowed).Luma(), inSun = AtWorld(lit).Luma();
    if (c.shadows) EXPECT_LT(inShadow, inSun * 0.8f) << "shadow " << inShadow << " sun " << inSun;
    else EXPECT_NEAR(inShadow, inSun, 0.02f) << "no shadow on a rung without shadows";
  }
}

// A rung without shadows draws with programs that have no shadow code at all (a software
// rasteriser would pay for a lookup skipped by a branch); the shadow programs, and the
// casters' depth program, are compiled only when a rung needs them, and once.
TEST_F(Frame, ProgramsWithShadowsAreCompiledOnlyForLevelsThatUseThem) {
  BuildFixture();
  renderer.ApplyQuality(QualityLadder::Settings(QualityLevel::Low));
  Draw();
  EXPECT_EQ(renderer.litProgramsBuilt(), 2) << "plain and textured, both without shadows";
  EXPECT_EQ(renderer.scenePrograms(), 3) << "and the sky's; no shadow casters' program";
  renderer.ApplyQuality(QualityLadder::Settings(QualityLevel::Medium));
  Draw();
  EXPECT_EQ(renderer.litProgramsBuilt(), 4) << "and the pair with one shadow lookup";
  EXPECT_EQ(renderer.scenePrograms(), 6) << "and the shadow casters' program";
  renderer.ApplyQuality(QualityLadder::Settings(QualityLevel::Low));
  Draw();
  renderer.ApplyQuality(QualityLadder::Settings(QualityLevel::Medium));
  Draw();
  EXPECT_EQ(renderer.litProgramsBuilt(), 4) << "going back and forth compiles nothing new";
  EXPECT_EQ(renderer.scenePrograms(), 6);
}

// Programs handed to the driver before the first frame (while the scene loads) are the ones
// that frame draws with: each Build takes its own, failures read as they would without,
// and what the frame did not need goes with it.
namespace prepared {
const char* const kVertex =
    "layout(location = 0) in vec3 aPos;\nout vec3 vColor;\n"
    "void main() { vColor = aPos; gl_Position = vec4(aPos, 1.0); }\n";
const char* const kFragment = "in vec3 vColor;\nout vec4 oColor;\nvoid main() { oColor = vec4(vColor, 1.0); }\n";
const char* const kBroken = "out vec4 oColor;\nvoid main() { oColor = nothing; }\n";
const char* const kMismatched = "in vec4 vColor;\nout vec4 oColor;\nvoid main() { oColor = vColor; }\n";
}  // namespace prepared

TEST_F(Frame, APreparedProgramIsTakenByTheBuildOfTheSameSources) {
  GlShader::DropPrepared();
  GlShader::Prepare(prepared::kVertex, prepared::kFragment);
  GlShader::Prepare(prepared::kVertex, prepared::kFragment);  // the same again: one program
  GlShader::Prepare(prepared::kVertex, prepared::kFragment, "#define VARIANT 1\n");
  EXPECT_EQ(GlShader::PreparedCount(), 2);
  GlShader shader;
  EXPECT_TRUE(shader.Build("prepared", prepared::kVertex, prepared::kFragment));
  EXPECT_TRUE(shader.ok());
  EXPECT_EQ(GlShader::PreparedCount(), 1) << "the build took its program; the variant is left";
  EXPECT_EQ(GlShader::DropPrepared(), 1);
  EXPECT_EQ(GlShader::PreparedCount(), 0);
}

TEST_F(Frame, APreparedProgramThatFailsReportsWhatABuildWithoutPreparingWould) {
  struct Case {
    const char* what;
    const char* fragment;
  };
  for (const Case& c : {Case{"does not compile", prepared::kBroken}, Case{"does not link", prepared::kMismatched}}) {
    std::vector<std::string> direct, early;
    {
      LogCapture log;
      GlShader shader;
      EXPECT_FALSE(shader.Build("failing", prepared::kVertex, c.fragment)) << c.what;
      direct = log.Errors();
    }
    {
      LogCapture log;
      GlShader::Prepare(prepared::kVertex, c.fragment);
      GlShader shader;
      EXPECT_FALSE(shader.Build("failing", prepared::kVertex, c.fragment)) << c.what;
      EXPECT_FALSE(shader.ok());
      early = log.Errors();
    }
    ASSERT_EQ(direct.size(), 1u) << c.what;
    EXPECT_NE(direct[0].find(c.what), std::string::npos) << direct[0];
    EXPECT_EQ(early, direct) << c.what;
    EXPECT_EQ(GlShader::PreparedCount(), 0) << c.what;
  }
}

TEST_F(Frame, TheFirstFrameDrawsWithWhatWasPreparedAndDropsTheRest) {
  struct Case {
    QualityLevel preparedFor, drawnAt;
    int scenePrograms;
  };
  // The plain sprites' and the scene copy's, and the masks' where masks cannot sample white.
  const int twoD = Texture::kMasksSampleWhite ? 2 : 3;
  BuildFixture();
  for (const Case& c :
       {Case{QualityLevel::Medium, QualityLevel::Medium, 6}, Case{QualityLevel::Medium, QualityLevel::Low, 3}}) {
    renderer.ReleaseGpu();  // as in a new context: nothing built yet
    renderer.ApplyQuality(QualityLadder::Settings(c.preparedFor));
    renderer.PrepareShaders();
    // Lit plain and textured without shadows and with one lookup, the casters', the sky's,
    // the 2D programs and the particles'.
    EXPECT_EQ(GlShader::PreparedCount(), 6 + twoD + 1);
    renderer.ApplyQuality(QualityLadder::Settings(c.drawnAt));
    const int taken = GlShader::PreparedTaken();
    Draw();
    EXPECT_EQ(GlShader::PreparedTaken() - taken, c.scenePrograms + twoD + 1)
        << "the frame built with the prepared programs";
    EXPECT_EQ(GlShader::PreparedCount(), 0) << "and dropped the ones its level does not use";
    EXPECT_EQ(renderer.scenePrograms(), c.scenePrograms);
    const Rgb box = AtWorld({0, 1, -0.5f});
    EXPECT_GT(box.r, 0.3f);
    EXPECT_LT(box.g, box.r * 0.25f) << "the red box, drawn by the prepared programs";
  }
}

// At a reduced scene resolution the 2D pass still draws at the window's: a quad's edge
// stays one sharp step, not a stretched blur.
TEST_F(Frame, TheHudStaysSharpWhenTheSceneIsDrawnSmaller) {
  BuildFixture();
  renderer.ApplyQuality(QualityLadder::Settings(QualityLevel::Low));
  ASSERT_LT(QualityLadder::Settings(QualityLevel::Low).resolutionScale, 1.0f);
  Draw2D::Quad(nullptr, {101, 201}, {141, 241}, {0, 0}, {1, 1}, {0, 0, 0, 1});
  Draw();
  const Rgb inside = At({101.5f, 220}), outside = At({100.5f, 220});
  EXPECT_LT(inside.r + inside.g + inside.b, 0.01f);
  EXPECT_GT(outside.r + outside.g + outside.b, 0.5f);
}

TEST_F(Frame, ScreenshotsAreThePixelsOfTheFrame) {
  BuildFixture();
  Draw();
  const auto file = std::filesystem::temp_directory_path() / "hx_render_shot.png";
  ASSERT_TRUE(renderer.SaveScreenshot(file.string()));
  auto png = Texture::Load(file.string());
  ASSERT_NE(png, nullptr);
  ASSERT_EQ(png->width(), kWidth);
  ASSERT_EQ(png->height(), kHeight);
  for (size_t i = 0; i < pixels.size(); i += 4)
    for (int c = 0; c < 3; ++c) ASSERT_EQ(png->pixels()[i + c], pixels[i + c]) << "byte " << i + c;
  std::filesystem::remove(file);
}

// One frame of a fixture scene in a window of its own; its pixels, top row first.
std::vector<uint8_t> DrawFixtureIn(const WindowOptions& options) {
  auto window = Window::Open(options, nullptr);
  if (!window) return {};
  std::vector<uint8_t> px;
  {
    Engine engine;
    Renderer renderer;
    engine.AddSystem(&renderer);
    Scene& s = engine.scene();
    auto add = [&](const char* mesh, Vec3 at, Vec3 scale, Color color) {
      GameObject* o = s.CreateObject(mesh);
      o->transform().SetPosition(at);
      o->transform().SetLocalScale(scale);
      auto* r = o->AddComponent<MeshRenderer>();
      r->mesh = mesh;
      r->color = color;
      return r;
    };
    add("Box", {0, -0.5f, 10}, {60, 1, 60}, {0.8f, 0.8f, 0.8f, 1});
    add("Box", {0, 1, 0}, {1, 2, 1}, {1, 0, 0, 1});
    add("Sphere", {-1.5f, 0.5f, 1}, {1, 1, 1}, {0.2f, 0.6f, 1, 1});
    add("Cone", {1.5f, 0.5f, 2}, {1, 1, 1}, {1, 0.8f, 0.2f, 0.6f});  // transparent
    add("Box", {0.8f, 0.3f, -1}, {0.5f, 0.5f, 0.5f}, {1, 1, 1, 1})
        ->SetTexture(Texture::FromPixels(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}));
    GameObject* sun = s.CreateObject("Sun");
    sun->transform().SetRotation(math::LookRotation(glm::normalize(Vec3(1, -1, 0.3f))));
    sun->AddComponent<Light>();
    GameObject* cam = s.CreateObject("Camera");
    cam->transform().SetPosition({0, 3, -8});
    cam->transform().LookAt(Vec3(0, 1, 0));
    cam->AddComponent<Camera>();
    Draw2D::Quad(nullptr, {10, 10}, {60, 40}, {0, 0}, {1, 1}, {0, 1, 0, 0.5f});
    engine.Frame(1.0f / 60);
    int w = 0, h = 0;
    renderer.ReadPixels(px, w, h);
    engine.RemoveSystem(&renderer);
    renderer.ReleaseGpu();
  }
  return px;
}

TEST(GlesRenderer, TheShadersWorkAsGlslEs300AndDrawTheSamePicture) {
  WindowOptions o;
  o.width = Frame::kWidth;
  o.height = Frame::kHeight;
  const std::vector<uint8_t> core = DrawFixtureIn(o);
  o.gles = true;
  const std::vector<uint8_t> es = DrawFixtureIn(o);
  ASSERT_FALSE(core.empty());
  ASSERT_EQ(es.size(), core.size()) << "no OpenGL ES 3.0 context, or nothing drawn";
  int worst = 0;
  size_t differing = 0;
  for (size_t i = 0; i < core.size(); ++i) {
    if (i % 4 == 3) continue;  // alpha is not part of the picture
    const int d = std::abs(int(core[i]) - int(es[i]));
    worst = std::max(worst, d);
    differing += d > 2;
  }
  EXPECT_LE(differing, core.size() / 1000) << "worst channel difference " << worst;
}

TEST(HeadlessRenderer, WithoutAContextNothingIsDrawnAndTheQueueIsDropped) {
  ASSERT_FALSE(RenderContext::available());
  Engine engine;
  Renderer renderer;
  engine.AddSystem(&renderer);
  Draw2D::Quad(nullptr, {0, 0}, {5, 5}, {0, 0}, {1, 1}, {1, 1, 1, 1});
  engine.Frame(1.0f / 60);
  EXPECT_EQ(Draw2D::QueuedVertices(), 0u);
  EXPECT_EQ(renderer.stats().drawCalls, 0);
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  EXPECT_FALSE(renderer.ReadPixels(px, w, h));
  engine.RemoveSystem(&renderer);
}

}  // namespace
}  // namespace hx
