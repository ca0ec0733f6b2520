// UnitModel: the health and record rules.
#include "game/units/UnitModel.h"

#include "engine/core/Log.h"

namespace hexpress {
namespace {
const std::string kEmpty;
}

void UnitModel::SetHealth(float value) {
  _health = value;
  ON_HEALTH_CHANGE.Raise(*this);
  // A listener may have written the health again; the death test reads it afresh.
  if (_health > 0) return;
  _isDead = true;
  hx::Log("UnitModel. " + GetID() + " is Dead.");
  ON_DIED.Raise(*this);
}

void UnitModel::SetConfig(const UnitConfig* config) {
  if (config == _config) return;
  _config = config;
  ON_CONFIG_CHANGE.Raise(*this);
}

const std::string& UnitModel::GetID() const { return _config ? _config->ID : kEmpty; }

const std::string& UnitModel::GetDisplayName() const {
  return _config && !_config->displayName.empty() ? _config->displayName : GetID();
}
int32_t UnitModel::GetSpriteID() const { return _config ? _config->spriteID : 0; }
const std::string& UnitModel::GetLocalizationKey() const { return _config ? _config->localizationKey : kEmpty; }
float UnitModel::GetSpeed() const { return _config ? _config->speed : 0; }

}  // namespace hexpress
