// InputScript: a readable text file of input, one command per line, `#` starting a comment.
// Scripts drive the game in tests and from the command line (--input-script), and a
// recording of a real run (--record) is written in the same format, so --replay is just a
// script played on its own. The format is documented in the README ("Input scripts").
//
// Coordinates are fractions of the screen's width and height from the top-left corner, so
// one script works at any window size. Parsing reports every line it cannot read as one
// error line ("InputScript: FILE:LINE: reason") and leaves that line out; the rest plays.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputTypes.h"

namespace hx {

struct ScriptCommand {
  enum class Op { Wait, Tap, Down, Move, Up, Cancel, Hover, Drag, DragTo, Hold, Key, KeyDown, KeyUp, Dt };
  Op op = Op::Wait;
  int line = 0;
  int finger = -1;     // -1: the player's gesture finger (0 unless told otherwise)
  bool hasAt = false;  // `up F` may leave the position out: where the finger last was
  // Fractions from the top-left, kept in double: a recorded fraction must give back the
  // very pixel it was made from, also near the far edges.
  glm::dvec2 at{0};
  glm::dvec2 to{0};    // a drag's end
  std::string target;  // `tap @Name`, `drag-to @Name N`: the name, without the '@'
  int frames = 0;      // wait, hold, drag, drag-to
  KeyCode key = KeyCode::None;
  float dt = 0;

  // Frames the command spans: the next command starts this many frames later.
  int Duration() const;
};

struct InputScript {
  std::string file;  // for error lines
  std::vector<ScriptCommand> commands;
  // The header a recording writes; a hand-written script may leave any of it out.
  bool hasSeed = false;
  uint64_t seed = 0;
  std::string contentHash;
  int screenWidth = 0, screenHeight = 0;
  int errors = 0;  // lines left out

  // Frames the whole script spans.
  int Length() const;

  // Parses `text`; `file` names it in error lines.
  static InputScript Parse(std::string_view text, const std::string& file);
  // Reads and parses a file; false (and one error line) when it cannot be read.
  static bool Load(const std::string& path, InputScript& out);
};

}  // namespace hx
