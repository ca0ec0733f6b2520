// Particles drawn in a real frame (offscreen driver, software GL): a burst shows its colour
// where the camera sees it, each system is one draw call whatever its particle count, a
// system out of view costs none, and the drawn shapes have soft edges (a disc's rim blends
// into the background).
#include <gtest/gtest.h>

#include "engine/app/Window.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace hx {
namespace {

constexpr int kWidth = 120, kHeight = 200;

class ParticleFrame : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WindowOptions o;
    o.width = kWidth;
    o.height = kHeight;
    window = Window::Open(o, nullptr).release();
  }
  static void TearDownTestSuite() {
    delete window;
    window = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(window, nullptr) << "no offscreen GL window";
    engine.AddSystem(&renderer);
    renderer.options().shadows = false;
    GameObject* cam = engine.scene().CreateObject("Camera");
    cam->transform().SetPosition({0, 0, -10});
    camera = cam->AddComponent<Camera>();
    camera->isMain = true;
    camera->clearFlags = CameraClear::SolidColor;
    camera->backgroundColor = {0, 0, 0, 1};
  }
  void TearDown() override {
    engine.RemoveSystem(&renderer);
    renderer.ReleaseGpu();
  }
  ParticleSystem* Burst(Vec3 at, Color color, int32_t count, ParticleShape shape) {
    GameObject* o = engine.scene().CreateObject("Burst");
    auto* p = o->AddComponent<ParticleSystem>();
    p->palette = {color};
    p->speed = {0, 0};
    p->gravity = 0;
    p->lifetime = {10, 10};
    p->startSize = {3, 3};
    p->shape = shape;
    p->maxParticles = count;
    p->Awake();
    p->EmitAt(at, count);
    return p;
  }
  Vec3 At(Vec3 world) {
    const Vec3 s = camera->WorldToScreenPoint(world);
    const int x = int(s.x), y = int(s.y);
    const uint8_t* px = &pixels[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4];
    return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f};
  }
  void Draw() {
    engine.Frame(1.0f / 60);
    ASSERT_TRUE(renderer.ReadPixels(pixels, width, height));
  }

  static inline Window* window = nullptr;
  Engine engine;
  Renderer renderer;
  Camera* camera = nullptr;
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
};

TEST_F(ParticleFrame, ABurstShowsItsColourInOneDrawCallPerSystem) {
  Draw();
  const int empty = renderer.stats().drawCalls;
  Burst({0, 2, 0}, {1, 0, 0, 1}, 200, ParticleShape::Confetti);
  Draw();
  EXPECT_EQ(renderer.stats().drawCalls, empty + 1) << "two hundred particles, one call";
  const Vec3 red = At({0, 2, 0});
  EXPECT_GT(red.x, 0.4f);
  EXPECT_LT(red.y, 0.1f);
  Burst({0, -2, 0}, {0, 1, 0, 1}, 1, ParticleShape::Disc);
  Draw();
  EXPECT_EQ(renderer.stats().drawCalls, empty + 2);
  EXPECT_GT(At({0, -2, 0}).y, 0.5f) << "the disc's centre is solid";
  const Vec3 rim = At({1.35f, -2, 0});
  EXPECT_GT(rim.y, 0.02f);
  EXPECT_LT(rim.y, 0.9f) << "its rim blends into the background";
  Burst({0, 0, -30}, {0, 0, 1, 1}, 10, ParticleShape::Star);  // behind the camera
  Draw();
  EXPECT_EQ(renderer.stats().drawCalls, empty + 2) << "out of view: no call";
}

}  // namespace
}  // namespace hx
