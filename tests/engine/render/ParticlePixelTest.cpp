// Particles drawn in a real frame (offscreen driver, software GL): a burst shows its colour
// where the camera sees it, each system is one draw call whatever its particle count, a
// system out of view costs none, and the drawn shapes have soft edges (a disc's rim blends
// into the background), a camera draws only the systems on the layers it sees, and drawn as
// one list of quads (software rasterisers) the particles make the same picture as instanced.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/app/Window.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "tests/engine/render/PixelFrame.h"

namespace hx {
namespace {

class ParticleFrame : public test::PixelFrame<120, 200> {
 protected:
  void SetUp() override {
    PixelFrame::SetUp();
    renderer.options().shadows = false;
    GameObject* cam = engine.scene().CreateObject("Camera");
    cam->transform().SetPosition({0, 0, -10});
    camera = cam->AddComponent<Camera>();
    camera->isMain = true;
    camera->clearFlags = CameraClear::SolidColor;
    camera->backgroundColor = {0, 0, 0, 1};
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
};

TEST_F(ParticleFrame, ABurstShowsItsColourInOneDrawCallPerSystem) {
  Draw();
  const int empty = renderer.stats().drawCalls;
  Burst({0, 2, 0}, {1, 0, 0, 1}, 200, ParticleShape::Confetti);
  Draw();
  EXPECT_EQ(renderer.stats().drawCalls, empty + 1) << "two hundred particles, one call";
  const test::Rgb red = AtWorld({0, 2, 0});
  EXPECT_GT(red.r, 0.4f);
  EXPECT_LT(red.g, 0.1f);
  Burst({0, -2, 0}, {0, 1, 0, 1}, 1, ParticleShape::Disc);
  Draw();
  EXPECT_EQ(renderer.stats().drawCalls, empty + 2);
  EXPECT_GT(AtWorld({0, -2, 0}).g, 0.5f) << "the disc's centre is solid";
  const test::Rgb rim = AtWorld({1.35f, -2, 0});
  EXPECT_GT(rim.g, 0.02f);
  EXPECT_LT(rim.g, 0.9f) << "its rim blends into the background";
  Burst({0, 0, -30}, {0, 0, 1, 1}, 10, ParticleShape::Star);  // behind the camera
  Draw();
  EXPECT_EQ(renderer.stats().drawCalls, empty + 2) << "out of view: no call";
}

TEST_F(ParticleFrame, ACameraDrawsOnlyTheBurstsOnItsLayers) {
  ParticleSystem* burst = Burst({0, 2, 0}, {1, 0, 0, 1}, 50, ParticleShape::Disc);
  burst->gameObject().SetLayer(Layers::NameToLayer("ParticleTestStage"));
  for (bool seen : {false, true}) {
    camera->cullingMask =
        seen ? std::vector<std::string>{"Default", "ParticleTestStage"} : std::vector<std::string>{"Default"};
    Draw();
    EXPECT_EQ(AtWorld({0, 2, 0}).r > 0.4f, seen) << (seen ? "in the mask" : "left out");
  }
}

TEST_F(ParticleFrame, WithoutInstancingTheParticlesDrawTheSamePicture) {
  // Every shape, a few systems and sizes, so that each run starts past the first quad.
  Burst({-2, 2, 0}, {1, 0, 0, 1}, 7, ParticleShape::Confetti);
  Burst({2, 2, 0}, {0, 1, 0, 1}, 3, ParticleShape::Disc);
  Burst({-2, -2, 0}, {0, 0, 1, 1}, 5, ParticleShape::Star);
  Burst({2, -2, 0}, {1, 1, 0, 1}, 4, ParticleShape::Ring);
  std::vector<std::vector<uint8_t>> frames;
  std::vector<int> calls;
  Draw();
  for (bool instanced : {true, false}) {
    renderer.options().particlesWithoutInstancing = !instanced;
    engine.Frame(0);  // confetti flips and everything fades with time: the same moment twice
    ASSERT_TRUE(renderer.ReadPixels(pixels, width, height));
    frames.push_back(pixels);
    calls.push_back(renderer.stats().drawCalls);
  }
  EXPECT_EQ(calls[0], calls[1]) << "one call per system either way";
  ASSERT_EQ(frames[0].size(), frames[1].size());
  int differ = 0, lit = 0;
  for (size_t i = 0; i < frames[0].size(); i += 4) {
    lit += frames[0][i] + frames[0][i + 1] + frames[0][i + 2] > 60 ? 1 : 0;
    for (size_t c = 0; c < 3; ++c) differ += std::abs(int(frames[0][i + c]) - int(frames[1][i + c])) > 2 ? 1 : 0;
  }
  EXPECT_GT(lit, 500) << "the bursts are on screen";
  EXPECT_EQ(differ, 0);
}

}  // namespace
}  // namespace hx
