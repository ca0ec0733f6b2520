// CourierRidesConfig: which courier rides which vehicle, as content. A courier record not
// listed here walks. Couriers are told apart by their records' IDs.
#pragma once

#include <vector>

#include "engine/core/Record.h"
#include "engine/core/Reflect.h"
#include "game/core/Configs.h"

namespace hexpress {

class CourierRide {
  HX_MODEL(CourierRide)

 public:
  const UnitConfig* courier = nullptr;
  const VehicleConfig* vehicle = nullptr;

  static void Describe(auto& t) {
    t.Field("courier", &CourierRide::courier);
    t.Field("vehicle", &CourierRide::vehicle);
  }
};

class CourierRidesConfig : public hx::Record {
  HX_TYPE(CourierRidesConfig, hx::Record)

 public:
  std::vector<CourierRide> rides;

  // The vehicle of the first ride whose courier has the same ID; nullptr when none does.
  const VehicleConfig* VehicleFor(const UnitConfig* courier) const {
    if (!courier) return nullptr;
    for (const CourierRide& ride : rides)
      if (ride.courier && ride.courier->ID == courier->ID) return ride.vehicle;
    return nullptr;
  }

  static void Describe(auto& t) { t.Field("rides", &CourierRidesConfig::rides); }
};

}  // namespace hexpress
