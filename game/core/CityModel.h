// CityModel: one city's record at run time. The current city is a single model that lives
// for the whole scene; changing city only swaps its record, and whoever shows the city's
// tiles and buildings listens for that swap.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Reflect.h"
#include "game/core/Configs.h"

namespace hexpress {

class CityModel {
  HX_MODEL(CityModel)

 public:
  CityModel() = default;
  explicit CityModel(const CityConfig* config) : _config(config) {}

  // Raised after a different record was set, with this model.
  hx::Event<CityModel&> ON_CONFIG_CHANGED;

  const CityConfig* Config() const { return _config; }
  // Setting the record already held does nothing.
  void SetConfig(const CityConfig* config);

  // The record's fields; empty values while the model has no record.
  const std::string& GetID() const;
  hx::Vec3 GetAirportPlayerPosition() const;
  const std::string& GetLocalizationKey() const;
  bool GetIsComingSoon() const;

  static void Describe(auto& t) { t.Field("_config", &CityModel::_config); }

 private:
  const CityConfig* _config = nullptr;
};

}  // namespace hexpress
