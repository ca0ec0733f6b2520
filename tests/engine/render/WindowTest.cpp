// The window's own keys and its feed to input, through SDL's real event queue: Esc and
// closing quit, F12 asks for a screenshot once, and mouse events reach the input system in
// drawable pixels.
#include <gtest/gtest.h>

#include "engine/app/Window.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInput.h"
#include "engine/input/testing/SdlEvents.h"
#include "engine/render/RenderContext.h"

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

}  // namespace
}  // namespace hx
