// UnitModel: what every person in the city is, apart from how it looks: its configuration
// record, its health and whether it has died. Changes are announced so that the view
// showing the unit can rebuild its body, report the health, or take the unit away.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Reflect.h"
#include "game/core/Configs.h"

namespace hexpress {

class UnitModel {
  HX_MODEL(UnitModel)

 public:
  UnitModel() = default;
  // A copy takes the record, health and flags, never the listeners.
  UnitModel(const UnitModel& other) = default;
  UnitModel& operator=(const UnitModel& other) = default;

  hx::Event<UnitModel&> ON_CONFIG_CHANGE;  // after a different record was set
  hx::Event<UnitModel&> ON_HEALTH_CHANGE;  // after every write of the health
  hx::Event<UnitModel&> ON_DIED;           // after every write that leaves the health at 0 or below

  float Health() const { return _health; }
  // Stores, announces, and, if the health (read again after the announcement) is 0 or
  // below, marks the unit dead and announces the death. Deliberately not once-only: each
  // such write reports the death again.
  void SetHealth(float value);

  const UnitConfig* Config() const { return _config; }
  // The record already held (two empty ones included) changes nothing.
  void SetConfig(const UnitConfig* config);

  // The record's fields; empty values while the model has no record.
  const std::string& GetID() const;
  // The name a player reads: the record's display name, else its ID.
  const std::string& GetDisplayName() const;
  int32_t GetSpriteID() const;
  const std::string& GetLocalizationKey() const;
  float GetSpeed() const;  // world units per second
  float GetHealth() const { return _health; }
  bool GetIsDead() const { return _isDead; }
  bool GetIsAttacking() const { return _isAttacking; }
  // Every unit turns at the same rate, whatever its record says.
  float GetRotationSpeed() const { return 10; }

  static void Describe(auto& t) {
    t.Field("_health", &UnitModel::_health);
    t.Field("_config", &UnitModel::_config);
  }

 private:
  // Last in the model, after the events: a unit's view reads these every frame.
  bool _isDead = false;
  bool _isAttacking = false;  // nothing sets it yet; an attacking unit would not chase
  float _health = 0;
  const UnitConfig* _config = nullptr;
};

}  // namespace hexpress
