// PlayerMovement: turns the stick into the courier's heading and walk, once per physics
// step. Any push of the stick walks at the courier's full configured speed; the body node
// turns to face the push, while the courier's own object keeps its orientation. Walls,
// trees and deep water (the solid layer) stop the courier's body, a sphere of `bodyRadius`
// at `bodyHeight` over its feet: the part of a step that would go into one slides along it.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/CityModel.h"
#include "game/core/GameElement.h"
#include "game/units/Joystick.h"

namespace hexpress {

class PlayerView;

class PlayerMovement : public GameElement {
  HX_TYPE(PlayerMovement, GameElement)

 public:
  hx::Event<bool> ON_PLAYER_WALK;  // every physics step: whether the stick is held
  hx::Ref<Joystick> joystick;
  float angleBody = 0;  // degrees: the last heading given to the body
  hx::Ref<PlayerView> playerView;
  float bodyRadius = 0.35f;
  float bodyHeight = 0.5f;

  // A new current city: the courier goes to its airport.
  void CurrentCityChenged(CityModel& _cityModel);
  void GetPlayerView(PlayerView* _view) { playerView = _view; }
  void MovePlayer();

  void Start() override;
  void FixedUpdate() override { MovePlayer(); }

  static void Describe(auto& t) {
    t.Field("joystick", &PlayerMovement::joystick);
    t.Field("bodyRadius", &PlayerMovement::bodyRadius, {0, 10});
    t.Field("bodyHeight", &PlayerMovement::bodyHeight, {0, 10});
  }

 private:
};

}  // namespace hexpress
