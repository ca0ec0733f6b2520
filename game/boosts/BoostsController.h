// BoostsController: a rented courier for a limited time. A rent adds its duration to the
// time left, switches the courier after a short wait, counts down every frame and brings the
// default courier back when the time runs out. The time left is stored under "BoostTimeLeft"
// at the start of a boost and about once a second while it runs, so a restart does not lose
// rented time: the remainder lengthens the next rent.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/core/Configs.h"
#include "game/core/GameElement.h"

namespace hexpress {

class BoostsController : public GameElement {
  HX_TYPE(BoostsController, GameElement)

 public:
  hx::Event<float, float> ON_BOOST_TIME_LEFT_CHANGED;  // time left, the bar's full length (s)
  hx::Event<bool> ON_BOOST;                            // whether a boost runs

  bool isBoostNow = false;
  float waitTime = 1;  // seconds between a rent and the courier switch

  // The routine of one rent: more time at once, the rented courier after waitTime.
  hx::Routine WaitAndstartBoost(const UnitConfig* _unitConfig);
  void StartBoost(const UnitConfig* _unitConfig);
  void ChangePlayerConfig(const UnitConfig* unitConfig);
  void EndBoost();
  void GetBoostTimeLeft();

  float BoostTimeLeft() const { return _boostTimeLeft; }
  // Stores the value; while a boost runs, announces it and ends the boost at 0 or less.
  void SetBoostTimeLeft(float v);
  float TotalBoostDuration() const { return _totalBoostDuration; }

  void Awake() override;
  void Update() override;

  static void Describe(auto& t) {
    t.Field("isBoostNow", &BoostsController::isBoostNow);
    t.Field("waitTime", &BoostsController::waitTime);
    t.Field("_boostTimeLeft", &BoostsController::_boostTimeLeft);
  }

 private:
  void StoreTimeLeft();

  float _totalBoostDuration = 0;
  float _boostTimeLeft = 0;
  float _sinceStored = 0;  // seconds since the time left was last stored
};

}  // namespace hexpress
