// UITutorialNoteAnimation: the hop and the pulse, as sines of the note's own clock.
#include "game/ui/UITutorialNoteAnimation.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace hexpress {

void UITutorialNoteAnimation::Start() {
  // These assignments replace whatever the fields held before Start, so tuning belongs here.
  scaleAmplitude = 0.1f;
  amplPosX = 0;
  amplPosY = 15;
  amplPosZ = 0;
  speed = 4;
  const hx::Vec3 p = transform().localPosition();
  _startBodyPosition = {p.x, p.y};
}

void UITutorialNoteAnimation::Update() {
  index += hx::Time::DeltaTime();
  const float t = speed * index;
  const float s = std::sin(t);
  // The absolute sine peaks twice per period, so at speed 4 one hop lasts pi/4, about 0.79
  // seconds, and never dips below the start height.
  transform().SetLocalPosition(
      {_startBodyPosition.x + amplPosX * std::cos(t), _startBodyPosition.y + std::abs(amplPosY * s), 0});
  const float scale = 1 + std::abs(scaleAmplitude * s);
  transform().SetLocalScale({scale, scale, 1});
}

}  // namespace hexpress
