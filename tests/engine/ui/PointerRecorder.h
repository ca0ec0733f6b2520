// A pointer handler that writes what it receives into a journal, with drag deltas, so
// tests can assert on exactly which element got which event.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/PointerHandler.h"

namespace hx::test {

class PointerRecorder : public Component, public PointerHandler {
  HX_TYPE(PointerRecorder, Component)

 public:
  std::vector<std::string>* journal = nullptr;

  void OnPointerPressed(const PointerEventData& e) override { Note("pressed", e, false); }
  void OnPointerDragged(const PointerEventData& e) override { Note("dragged", e, true); }
  void OnPointerReleased(const PointerEventData& e) override { Note(e.cancelled ? "cancelled" : "released", e, false); }
  void OnPointerClicked(const PointerEventData& e) override { Note("clicked", e, false); }

 private:
  void Note(const char* what, const PointerEventData& e, bool delta) {
    if (!journal) return;
    std::string line = gameObject().name() + "." + what;
    if (delta) line += "(" + std::to_string(int(e.delta.x)) + "," + std::to_string(int(e.delta.y)) + ")";
    journal->push_back(line);
  }
};

}  // namespace hx::test
