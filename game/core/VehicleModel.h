// VehicleModel: the vehicle the courier rides, at run time: it wraps a vehicle record and
// announces when the record is replaced. The game view holds one (scene data, with its
// record); a vehicle view holds a copy of the record it shows.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Reflect.h"
#include "game/core/Configs.h"

namespace hexpress {

class VehicleModel {
  HX_MODEL(VehicleModel)

 public:
  VehicleModel() = default;
  explicit VehicleModel(const VehicleConfig* config) : _config(config) {}

  // Raised after a different record was set, with this model.
  hx::Event<VehicleModel&> ON_CONFIG_CHANGE;

  const VehicleConfig* Config() const { return _config; }
  // Setting the record already held does nothing.
  void SetConfig(const VehicleConfig* config);

  // The record's ID; empty while the model has no record.
  const std::string& GetID() const;

  static void Describe(auto& t) { t.Field("_config", &VehicleModel::_config); }

 private:
  const VehicleConfig* _config = nullptr;
};

}  // namespace hexpress
