// TrainController: a train, or one car of it, running round its own route at a steady
// speed, every physics step. Each car of a train is a TrainController of its own on the
// same route, starting at another waypoint (`number`), so the cars follow one another.
// A train whose start is no waypoint of its route stays where it is.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ambient/Route.h"

namespace hexpress {

class TrainController : public hx::Component {
  HX_TYPE(TrainController, hx::Component)

 public:
  bool canGo = true;
  hx::Ref<Route> route;
  float speed = 8;          // units per second
  float rotationSpeed = 3;  // the turn each step is the fraction delta time x rotationSpeed
  float reachDistance = 1;
  int32_t number = 0;  // the waypoint it starts at
  int32_t currentPointID = 0;
  int32_t currentLookPointID = 0;

  static void Describe(auto& t) {
    t.Field("canGo", &TrainController::canGo);
    t.Field("route", &TrainController::route);
    t.Field("speed", &TrainController::speed);
    t.Field("rotationSpeed", &TrainController::rotationSpeed);
    t.Field("reachDistance", &TrainController::reachDistance);
    t.Field("number", &TrainController::number);
  }

  // Whether it found its start on the first frame (and so runs).
  bool placed() const { return _placed; }

  void Start() override;
  void FixedUpdate() override;

 private:
  bool _placed = false;
};

}  // namespace hexpress
