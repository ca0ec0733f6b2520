// PulseAnimation: an element that can pulse once to draw the eye. The button feedback of the
// game's UI implements it; the economy's counters and currency buttons find it on their
// objects through this interface, so the economy never names the UI folder.
#pragma once

namespace hexpress {

class PulseAnimation {
 public:
  virtual ~PulseAnimation() = default;
  virtual void PlayPulsAnimation() = 0;
};

}  // namespace hexpress
