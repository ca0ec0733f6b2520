// InputMux: several input sources feeding one input system, each frame in the order they
// were added (the window's devices, an input script, the bot's finger). One source can be
// made the only one that counts (a replay): the others are still drained, so nothing piles
// up in them, but what they deliver is dropped. A recorder, when set, sees every event
// that goes on to the input system.
#pragma once

#include <vector>

#include "engine/input/InputTypes.h"

namespace hx {

class InputRecorder;

class InputMux : public InputSource {
 public:
  InputMux() { scratch_.reserve(64); }
  // Not owned; adding one twice adds it once.
  void Add(InputSource* source);
  void Remove(InputSource* source);
  // nullptr: every source counts again.
  void SetExclusive(InputSource* only) { exclusive_ = only; }
  void SetRecorder(InputRecorder* recorder) { recorder_ = recorder; }

  void Drain(std::vector<InputEvent>& out) override;

 private:
  std::vector<InputSource*> sources_;
  std::vector<InputEvent> scratch_;
  InputSource* exclusive_ = nullptr;
  InputRecorder* recorder_ = nullptr;
};

}  // namespace hx
