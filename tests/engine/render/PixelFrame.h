// The set-up the renderer's pixel tests share: one offscreen GL window of W×H for the whole
// suite (SDL's offscreen driver, Mesa's software GL), an engine with the renderer, a frame
// drawn and read back, and pixels read from the bottom-left like screen points.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/app/Window.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace hx::test {

struct Rgb {
  float r, g, b;
  float Luma() const { return 0.3f * r + 0.59f * g + 0.11f * b; }
};

template <int W, int H>
class PixelFrame : public ::testing::Test {
 public:
  static constexpr int kWidth = W, kHeight = H;

 protected:
  static void SetUpTestSuite() {
    WindowOptions o;
    o.width = W;
    o.height = H;
    window = Window::Open(o, nullptr).release();
  }
  static void TearDownTestSuite() {
    delete window;
    window = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(window, nullptr) << "no offscreen GL window";
    engine.AddSystem(&renderer);
  }
  void TearDown() override {
    engine.RemoveSystem(&renderer);
    renderer.ReleaseGpu();
  }

  void Draw() {
    engine.Frame(1.0f / 60);
    ASSERT_TRUE(renderer.ReadPixels(pixels, width, height));
    ASSERT_EQ(width, W);
    ASSERT_EQ(height, H);
  }
  // Pixel (x, y) counted from the bottom-left, like screen points.
  Rgb At(Vec2 p) const {
    const int x = int(p.x), y = int(p.y);
    EXPECT_TRUE(x >= 0 && x < width && y >= 0 && y < height) << "pixel " << x << "," << y << " is off screen";
    const uint8_t* px = &pixels[(size_t(height - 1 - std::clamp(y, 0, height - 1)) * size_t(width) +
                                 size_t(std::clamp(x, 0, width - 1))) *
                                4];
    return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f};
  }
  // The pixel where the main camera (`camera`) sees `p`.
  Rgb AtWorld(Vec3 p) const { return At(Vec2(camera->WorldToScreenPoint(p))); }

  static inline Window* window = nullptr;
  Engine engine;
  Renderer renderer;
  Camera* camera = nullptr;
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
};

}  // namespace hx::test
