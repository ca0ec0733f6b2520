// ParcelController: the flight of a thrown parcel. It sits on the root of every parcel
// template; a parcel at rest in someone's hands never moves. Given a destination it flies
// there on an arc for a fixed time, spinning, re-aiming every frame at where the
// destination is now, and on arrival disappears and has the game controller announce what
// happened: the courier got the parcel, or a receiver got its delivery.
#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/core/GameElement.h"
#include "game/core/ParcelModel.h"

namespace hexpress {

class UnitView;

class ParcelController : public GameElement {
  HX_TYPE(ParcelController, GameElement)

 public:
  float Animation = 0;  // seconds flown, wrapped to the flight time

  // Starts a flight from where the parcel stands now.
  void FireParcel(const ParcelConfig* parcelConfig, hx::Transform* parcelDestination, UnitView* receiver);
  float GetFlightTime() const { return _flightTime; }
  // -1 or +1 at random.
  static int32_t GetDirection();
  bool InFlight() const { return _inFlight; }
  // The receiver of a delivery, or nullptr for a flight to the courier.
  UnitView* GetReceiver() const;

  void Start() override;
  void Update() override;

 private:
  hx::Vec3 _startPosition{0};
  float _flightTime = 0.7f;
  float _height = 4;
  float _rotSpeed = 750;  // degrees per second
  int32_t _rotDirection = 1;
  hx::Ref<hx::Transform> _parcelDestination;
  ParcelModel _parcel;
  hx::Ref<hx::Component> _receiver;
  // Where the destination was last seen, for a destination that vanishes mid-flight.
  hx::Vec3 _lastDestination{0};
  bool _inFlight = false;
  bool _hadReceiver = false;
};

}  // namespace hexpress
