// Draining several sources into one frame.
#include "engine/input/InputMux.h"

#include <algorithm>

#include "engine/input/InputRecorder.h"

namespace hx {

// Gathers the events of all sources into one list; an exclusive source is drained first and alone
// reaches the list.
void InputMux::Add(InputSource* source) {
  if (source && std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void InputMux::Remove(InputSource* source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
  // Otherwise Drain would still call the removed source.
  if (exclusive_ == source) exclusive_ = nullptr;
}

void InputMux::Drain(std::vector<InputEvent>& out) {
  // The list may already hold events; the recorder gets only those appended from here on.
  const size_t first = out.size();
  if (exclusive_) exclusive_->Drain(out);
  for (InputSource* s : sources_) {
    if (s == exclusive_) continue;
    if (!exclusive_) {
      s->Drain(out);
      continue;
    }
    scratch_.clear();
    s->Drain(scratch_);
  }
  if (recorder_) recorder_->Record(out.data() + first, out.size() - first);
}

}  // namespace hx
