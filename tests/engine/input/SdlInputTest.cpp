// The SDL source with SDL's own event structures: the mouse as touch 0 on a high-density
// window (points to pixels, y flipped), touch-made mouse events ignored, stand-in fingers
// for multi-finger gestures, key repeats, and a lost focus releasing everything.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInput.h"
#include "engine/input/testing/SdlEvents.h"

namespace hx {
namespace {

using namespace input_testing;

class SdlSource : public ::testing::Test {
 protected:
  void SetUp() override {
    sdl.SetWindowSize(540, 960, 1080, 1920);  // a 2x display
    input.SetSource(&sdl);
  }
  InputSystem input;
  SdlInput sdl;
};

TEST_F(SdlSource, MouseHeldIsTouchZeroInDrawablePixelsFromTheBottomLeft) {
  MouseMotion(sdl, 10, 20);
  input.OnInput();
  EXPECT_EQ(Input::touchCount(), 0);  // hovering is not touching
  EXPECT_EQ(Input::mousePosition(), Vec2(21, 1879));

  MouseButton(sdl, true, 10, 20);
  input.OnInput();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(21, 1879));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));

  MouseMotion(sdl, 110, 20);
  input.OnInput();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(200, 0));

  MouseButton(sdl, false, 110, 20);
  input.OnInput();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  input.OnInput();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlSource, MouseEventsMadeFromTouchesAreIgnored) {
  SyntheticMouseButton(sdl, true, 10, 10);
  input.OnInput();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(SdlSource, HeldKeysAddStandInFingersBesideTheMouse) {
  struct Row {
    const char* step;
    int touches;
  };
  const float s = SdlInput::kStandInSpacing;
  Key(sdl, KeyCode::LeftShift, true);
  MouseButton(sdl, true, 100, 480);  // pixel (201, 959)
  input.OnInput();
  ASSERT_EQ(Input::touchCount(), 2) << "shift: two fingers";
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).position, Vec2(201 + s, 959));

  Key(sdl, KeyCode::T, true);
  input.OnInput();
  ASSERT_EQ(Input::touchCount(), 3) << "T: three fingers";
  EXPECT_EQ(Input::GetTouch(2).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(2).position, Vec2(201 - s, 959));

  MouseMotion(sdl, 110, 480);  // the stand-ins follow the mouse
  input.OnInput();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Input::GetTouch(i).deltaPosition, Vec2(20, 0)) << i;

  Key(sdl, KeyCode::T, false);
  input.OnInput();
  EXPECT_EQ(Input::GetTouch(2).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);

  MouseButton(sdl, false, 110, 480);  // lifting the mouse lifts every stand-in
  input.OnInput();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
}

TEST_F(SdlSource, KeyRepeatsAreOnePressAndFocusLossReleasesEverything) {
  Key(sdl, KeyCode::D, true);
  Key(sdl, KeyCode::D, true);
  MouseButton(sdl, true, 5, 5);
  input.OnInput();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::D));
  input.OnInput();
  EXPECT_TRUE(Input::GetKey(KeyCode::D));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::D));

  FocusLost(sdl);
  input.OnInput();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::D));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  MouseButton(sdl, false, 5, 5);  // the release after the cancel is nothing new
  input.OnInput();
  EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
}  // namespace hx
