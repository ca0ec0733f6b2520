// WeaponModel: the weapon the courier carries, at run time: it wraps a weapon record and
// announces when the record is replaced. The game view holds one (scene data, with its
// record); a weapon view holds a copy of the record it shows.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Reflect.h"
#include "game/core/Configs.h"

namespace hexpress {

class WeaponModel {
  HX_MODEL(WeaponModel)

 public:
  WeaponModel() = default;
  explicit WeaponModel(const WeaponConfig* config) : hasConfig(config != nullptr), _config(config) {}

  // Raised after a different record was set, with this model.
  hx::Event<WeaponModel&> ON_CONFIG_CHANGE;

  // Becomes true whenever a record is set; kept for inspection, nothing decides by it.
  bool hasConfig = false;

  const WeaponConfig* Config() const { return _config; }
  // Setting the record already held does nothing.
  void SetConfig(const WeaponConfig* config);

  // The record's fields; zeros, empty strings and nullptr while the model has no record.
  float GetRateOfFire() const { return _config ? _config->rateOfFire : 0; }
  float GetRangeOfFire() const { return _config ? _config->rangeOfFire : 0; }
  float GetAccuracyAngle() const { return _config ? _config->accuracyAngle : 0; }
  float GetAccuracyPositionX() const { return _config ? _config->accuracyPositionX : 0; }
  float GetBulletScaleMin() const { return _config ? _config->bulletScaleMin : 0; }
  float GetBulletScaleMax() const { return _config ? _config->bulletScaleMax : 0; }
  const hx::Template* GetBullet() const { return _config ? _config->bullet : nullptr; }
  const std::string& GetID() const;
  float GetDamage() const { return _config ? _config->damage : 0; }
  const std::string& GetLocalizationKey() const;
  bool GetIsAvailable() const { return _config && _config->isAvailable; }

  static void Describe(auto& t) {
    t.Field("hasConfig", &WeaponModel::hasConfig);
    t.Field("_config", &WeaponModel::_config);
  }

 private:
  const WeaponConfig* _config = nullptr;
};

}  // namespace hexpress
