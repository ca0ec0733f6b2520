// ParcelModel: the parcel kind that a sender offers, a receiver waits for, or a unit carries.
// An empty record means the holder has no parcel; a swap of record is announced so that the
// holder's look and radar icon follow.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Reflect.h"
#include "game/core/Configs.h"

namespace hexpress {

class ParcelModel {
  HX_MODEL(ParcelModel)

 public:
  ParcelModel() = default;
  explicit ParcelModel(const ParcelConfig* config) : _config(config) {}

  // Raised after a different record was set, with this model.
  hx::Event<ParcelModel&> ON_CONFIG_CHANGE;

  const ParcelConfig* Config() const { return _config; }
  // Setting the record already held (two empty ones included) does nothing.
  void SetConfig(const ParcelConfig* config);

  // The record's fields; empty values while the model has no record.
  const std::string& GetID() const;
  int32_t GetCost() const;
  int32_t GetSpriteID() const;
  // One of the record's enemy kinds, drawn from the shared random source; nullptr when the
  // model has no record or the record lists none.
  const UnitConfig* GetEnemyConfig() const;

  static void Describe(auto& t) { t.Field("_config", &ParcelModel::_config); }

 private:
  const ParcelConfig* _config = nullptr;
};

}  // namespace hexpress
