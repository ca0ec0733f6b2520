// The window's own keys and its feed to input, through SDL's real event queue: Esc and
// closing quit, F12 asks for a screenshot once, keys reach the input system; and a resized
// window is drawn at its new size.
#include <gtest/gtest.h>

#include "engine/app/Window.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInput.h"
#include "engine/input/testing/SdlEvents.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace hx {
namespace {

using namespace input_testing;

TEST(Window, EscAndCloseQuitAndF12AsksForOneScreenshot) {
  SdlInput input;
  auto window = Window::Open({}, &input);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(RenderContext::available());
  EXPECT_EQ(window->width(), 540);
  EXPECT_EQ(window->height(), 960);
  EXPECT_TRUE(window->PollEvents());

  ASSERT_TRUE(PushKeyPress(KeyCode::F12));
  EXPECT_TRUE(window->PollEvents());
  EXPECT_TRUE(window->TakeScreenshotRequest());
  EXPECT_FALSE(window->TakeScreenshotRequest());

  ASSERT_TRUE(PushKeyPress(KeyCode::Escape));
  EXPECT_FALSE(window->PollEvents());
  ASSERT_TRUE(PushQuit());
  EXPECT_FALSE(window->PollEvents());

  // Keys the window polls reach the input source too.
  InputSystem system;
  system.SetSource(&input);
  ASSERT_TRUE(PushKeyPress(KeyCode::Space));
  window->PollEvents();
  system.OnInput();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));

  window.reset();
  EXPECT_FALSE(RenderContext::available());
}

TEST(Window, AResizedWindowIsDrawnAtItsNewSize) {
  auto window = Window::Open({}, nullptr);
  ASSERT_NE(window, nullptr);
  Engine engine;
  Renderer renderer;
  engine.AddSystem(&renderer);
  GameObject* cam = engine.scene().CreateObject("Camera");
  cam->AddComponent<Camera>();
  engine.Frame(1.0f / 60);
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(renderer.ReadPixels(px, w, h));
  EXPECT_EQ(w, 540);
  window->SetSize(300, 420);
  EXPECT_EQ(Screen::width(), window->drawableWidth());
  EXPECT_EQ(Screen::height(), window->drawableHeight());
  engine.Frame(1.0f / 60);
  ASSERT_TRUE(renderer.ReadPixels(px, w, h));
  EXPECT_EQ(w, window->drawableWidth());
  EXPECT_EQ(h, window->drawableHeight());
  EXPECT_EQ(w, 300);
  EXPECT_EQ(px.size(), size_t(w) * size_t(h) * 4);
  engine.RemoveSystem(&renderer);
  renderer.ReleaseGpu();
}

}  // namespace
}  // namespace hx
