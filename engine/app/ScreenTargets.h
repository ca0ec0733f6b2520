// ScreenTargets: where things are on screen, by name, for input scripts (`tap @Name`) and
// for --dump-ui, which lists every user-interface element on show so a test or a script
// writer can find a button. Positions handed to input are pixels from the bottom-left; the
// listing gives rectangles from the top-left, the way scripts count.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace hx {

struct UiElementInfo {
  std::string name;
  Vec2 min{0};                // the top-left corner, in pixels from the screen's top-left
  Vec2 size{0};               // pixels
  std::string text;           // a label's text, else empty
  bool interactable = false;  // a button that takes clicks now
  Vec2 Centre() const { return min + size * 0.5f; }
};

// Every element drawn now, in drawing order (what is on top comes last).
std::vector<UiElementInfo> ListUiElements();
// Whether the top-most element called `name` is a button that takes clicks now (false when
// none is on show). Reads the tree in place: a player polling it every frame allocates nothing.
bool UiElementInteractable(const std::string& name);
// One line per element: UI "name" rect=X,Y,W,H centre=FX,FY text="..." interactable=yes|no
// (the centre as script fractions).
void DumpUi(std::ostream& out);
// The screen centre of the active element called `name` (the top-most when several are),
// else of the active scene object of that name through the main camera. False, with the
// reason, when nothing active has that name or the object is not on screen.
bool FindScreenTarget(const std::string& name, Vec2& pixels, std::string& why);

}  // namespace hx
