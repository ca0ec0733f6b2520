// Raw events back to script lines.
#include "engine/input/InputRecorder.h"

#include <cstdio>

#include "engine/input/KeyNames.h"

namespace hx {

InputRecorder::InputRecorder(std::ostream& out, ScreenSize screen) : out_(out), screen_(std::move(screen)) {}

void InputRecorder::WriteLine(const std::string& line) { out_ << line << '\n'; }

void InputRecorder::SetFrameDelta(float dt) { dt_ = dt; }

void InputRecorder::Point(Vec2 p) {
  const Vec2 size = screen_ ? screen_() : Vec2(1);
  char buf[64];
  // Fifteen digits bring the pixel back exactly through the float it is read into.
  std::snprintf(buf, sizeof buf, " %.15g %.15g\n", double(p.x) / double(size.x),
                (double(size.y) - double(p.y)) / double(size.y));
  out_ << buf;
}

void InputRecorder::CatchUp() {
  if (frame_ > written_) out_ << "wait " << (frame_ - written_) << '\n';
  written_ = frame_;
}

void InputRecorder::Record(const InputEvent* events, size_t count) {
  if (dt_ != writtenDt_) {
    CatchUp();
    char buf[32];
    std::snprintf(buf, sizeof buf, "dt %.9g", double(dt_));  // nine digits: the float read back is the same
    out_ << buf << '\n';
    writtenDt_ = dt_;
  }
  if (count > 0) CatchUp();
  for (size_t i = 0; i < count; ++i) {
    const InputEvent& e = events[i];
    using Kind = InputEvent::Kind;
    switch (e.kind) {
      case Kind::PointerDown:
        out_ << "down " << e.pointer;
        Point(e.position);
        break;
      case Kind::PointerMove:
        out_ << "move " << e.pointer;
        Point(e.position);
        break;
      case Kind::PointerUp:
        out_ << "up " << e.pointer;
        Point(e.position);
        break;
      case Kind::PointerCancel:
        out_ << "cancel " << e.pointer << '\n';
        break;
      case Kind::Hover:
        out_ << "hover";
        Point(e.position);
        break;
      case Kind::KeyDown:
        out_ << "keydown " << KeyName(e.key) << '\n';
        break;
      case Kind::KeyUp:
        out_ << "keyup " << KeyName(e.key) << '\n';
        break;
    }
  }
  ++frame_;
  // Once a second or so, so a run that ends in a crash still leaves most of its recording.
  if (frame_ % 64 == 0) out_.flush();
}

void InputRecorder::Finish() {
  if (finished_) return;
  finished_ = true;
  CatchUp();
  out_.flush();
}

}  // namespace hx
