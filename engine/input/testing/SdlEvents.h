// Test-only makers of SDL events, so tests can drive SdlInput (and a window's event queue)
// exactly as SDL would, without including SDL themselves. Linked only into tests.
#pragma once

#include "engine/input/InputTypes.h"

namespace hx {
class SdlInput;
}

namespace hx::input_testing {

// Window coordinates in points, origin top-left, as SDL reports them.
void MouseButton(SdlInput& input, bool down, int x, int y);
void MouseMotion(SdlInput& input, int x, int y);
// A mouse event SDL made up from a touch (which the source must ignore).
void SyntheticMouseButton(SdlInput& input, bool down, int x, int y);
void Key(SdlInput& input, KeyCode key, bool down);
void FocusLost(SdlInput& input);
// Pushes a key press onto SDL's own queue (a window must be open), as a player would.
bool PushKeyPress(KeyCode key);
// Pushes the mouse's button or motion onto SDL's queue, in window points from the top-left.
bool PushMouseButton(bool down, int x, int y);
bool PushMouseMotion(int x, int y);
bool PushQuit();

}  // namespace hx::input_testing
