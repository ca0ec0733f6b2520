// InputRecorder: writes a run's input as an input script, so --replay can play it back:
// every raw event with the frame it came in, each frame's delta where it changed, after a
// header (seed, screen size, content hash) that the app writes first. Positions are
// written as fractions of the screen with enough digits to give back the very same pixels.
#pragma once

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>

#include "engine/input/InputTypes.h"

namespace hx {

class InputRecorder {
 public:
  using ScreenSize = std::function<Vec2()>;
  // Writes to `out`, which must outlive the recorder.
  InputRecorder(std::ostream& out, ScreenSize screen);

  // A header or comment line, written as it stands (before the first frame).
  void WriteLine(const std::string& line);
  // The coming frame's delta; called before its input is read.
  void SetFrameDelta(float dt);
  // The events of one frame's input moment; one call per frame, events or none.
  void Record(const InputEvent* events, size_t count);
  // The frames after the last event, so a replay runs as long as the run did; then flushes.
  void Finish();

  int frames() const { return frame_; }

 private:
  void CatchUp();  // writes the wait up to the current frame
  // Writes " X Y" as script fractions and ends the line; no string is made per event.
  void Point(Vec2 pixels);

  std::ostream& out_;
  ScreenSize screen_;
  int frame_ = 0;    // the frame the next Record belongs to
  int written_ = 0;  // the frame the file has reached
  float dt_ = 0;
  float writtenDt_ = 0;
  bool finished_ = false;
};

}  // namespace hx
