// WeaponModel: record swaps and the record's text fields.
#include "game/core/WeaponModel.h"

namespace hexpress {
namespace {
const std::string kEmpty;
}

void WeaponModel::SetConfig(const WeaponConfig* config) {
  if (config == _config) return;
  _config = config;
  hasConfig = true;
  ON_CONFIG_CHANGE.Raise(*this);
}

const std::string& WeaponModel::GetID() const { return _config ? _config->ID : kEmpty; }
const std::string& WeaponModel::GetLocalizationKey() const { return _config ? _config->localizationKey : kEmpty; }

}  // namespace hexpress
