// BuildingModel: the stored unlock state of a building.
#include "game/city/BuildingModel.h"

#include "engine/core/Log.h"
#include "engine/storage/Settings.h"

namespace hexpress {
namespace {
const std::string kEmpty;
}

void BuildingModel::SetConfig(const BuildingConfig* config) {
  if (config == _config) return;
  _config = config;
  ON_CONFIG_CHANGE.Raise(*this);
}

bool BuildingModel::GetIsAvailable() const {
  if (!_config || _config->ID.empty()) return false;
  return hx::Settings::Get().GetInt(_config->ID, _config->availableByDefault ? 1 : 0) == 1;
}

void BuildingModel::SetBeckomeUnlocked() {
  // An empty ID would store the state under a key every other nameless building shares.
  if (!_config || _config->ID.empty()) {
    hx::LogError("BuildingModel. Has No Config; nothing to unlock.");
    return;
  }
  hx::Settings::Get().SetInt(_config->ID, 1);
  ON_BECKOME_UNLOCKED.Raise();
}

const std::string& BuildingModel::GetID() const { return _config ? _config->ID : kEmpty; }
int32_t BuildingModel::GetSpriteID() const { return _config ? _config->spriteID : 0; }
const std::string& BuildingModel::GetLocalizationKey() const { return _config ? _config->localizationKey : kEmpty; }
bool BuildingModel::GetDefaultStatus() const { return _config && _config->availableByDefault; }

}  // namespace hexpress
