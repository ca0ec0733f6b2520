// ParcelController: launch, flight and arrival.
#include "game/units/ParcelController.h"

#include <cmath>

#include "engine/core/Api.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/core/ApplicationContext.h"
#include "game/units/MathParabola.h"
#include "game/units/UnitView.h"

namespace hexpress {

int32_t ParcelController::GetDirection() { return hx::Random::Range(0, 2) * 2 - 1; }

void ParcelController::Start() {
  _flightTime = 0.7f;
  _height = 4;
  _rotSpeed = 750;
  _rotDirection = GetDirection();
}

void ParcelController::FireParcel(const ParcelConfig* parcelConfig, hx::Transform* parcelDestination,
                                  UnitView* receiver) {
  _parcel.SetConfig(parcelConfig);
  _startPosition = transform().position();
  _parcelDestination = parcelDestination;
  _receiver = receiver;
  _hadReceiver = receiver != nullptr;
  _inFlight = parcelDestination != nullptr;
  if (parcelDestination) _lastDestination = parcelDestination->position();
  hx::Log("TAKE");
}

UnitView* ParcelController::GetReceiver() const { return static_cast<UnitView*>(_receiver.Get()); }

void ParcelController::Update() {
  // A parcel at rest does nothing. One whose destination vanished mid-flight (a courier
  // re-dressed, a receiver taken away) still lands where that destination was last seen,
  // so that the throw is never lost in the air.
  if (!_inFlight) return;
  if (hx::Transform* destination = _parcelDestination.Get()) _lastDestination = destination->position();
  const float dt = hx::Time::DeltaTime();
  Animation += dt;
  // Arrived once the time is used up. At exactly the flight time the wrap below would send
  // the parcel back to its start with nothing announced, and with a steady frame time that
  // sums to it exactly (42 frames of 1/60 s) it would do so for ever: so equal counts too.
  if (Animation >= _flightTime) {
    hx::Destroy(&gameObject());
    _inFlight = false;
    ApplicationContext* ctx = app();
    GameController* controller = ctx ? ctx->controller.Get() : nullptr;
    if (controller && _hadReceiver) {
      UnitView* receiver = GetReceiver();
      controller->OnParcelDeliveredFireEvent(&_parcel, receiver ? receiver->transform().position() : _lastDestination);
    } else if (controller) {
      controller->OnPlayerGetParcelFireEvent(_parcel.Config());
    }
  }
  Animation = std::fmod(Animation, _flightTime);
  transform().SetPosition(MathParabola::Parabola(_startPosition, _lastDestination, _height, Animation / _flightTime));
  transform().Rotate(hx::math::kUp, dt * _rotSpeed * static_cast<float>(_rotDirection), false);
}

}  // namespace hexpress
