// BoostsView: the boost area of the HUD. Shows the time left as minutes and seconds with a
// shrinking bar while a boost runs, and hides the whole area while the tutorial runs.
#pragma once

#include "game/core/GameElement.h"

namespace hexpress {

class BoostsController;
class BoostsHud;

class BoostsView : public GameElement {
  HX_TYPE(BoostsView, GameElement)

 public:
  void OnTutotialChanged(bool _isTutorial);
  void OnBoost(bool _status);
  void OnBoostTimeLeftChanged(float _value, float _duration);

  void Start() override;

  static void Describe(auto& /*t*/) {}

 private:
  BoostsController* Controller() const;
  BoostsHud* Hud() const;
};

}  // namespace hexpress
