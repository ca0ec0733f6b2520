// UITutorialNoteAnimation: a tutorial note's bob and pulse. The object hops up to 15 HUD
// units above where it stood on its first frame and back (never below it), swelling by up to
// 10 % in step with the hop. Put it on a child of the note that the tutorial places, so the
// hop rides on top of the placement.
//
// The depth scale stays 1 rather than 0: a flat HUD object needs none, and a zero would make
// the object's matrix impossible to invert for anything placed under it.
#pragma once

#include "engine/math/Math.h"
#include "game/core/GameElement.h"

namespace hexpress {

class UITutorialNoteAnimation : public GameElement {
  HX_TYPE(UITutorialNoteAnimation, GameElement)

 public:
  float amplPosX = 0;           // sideways swing, HUD units
  float amplPosY = 15;          // height of the hop, HUD units
  float amplPosZ = 0;           // not used by the motion
  float speed = 4;              // radians per second
  float index = 0;              // seconds since the first frame
  float scaleAmplitude = 0.1f;  // extra scale at the top of the hop

  static void Describe(auto& t) { t.Field("index", &UITutorialNoteAnimation::index); }

  hx::Vec2 StartBodyPosition() const { return _startBodyPosition; }

  void Start() override;
  void Update() override;

 private:
  hx::Vec2 _startBodyPosition{0, 0};
};

}  // namespace hexpress
