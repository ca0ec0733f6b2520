// ParcelModel: record swaps, the record's fields and the random enemy kind.
#include "game/core/ParcelModel.h"

#include "engine/core/Random.h"

namespace hexpress {
namespace {
// The getters return references, so the answer for a model without a record needs storage that
// outlives the call.
const std::string kEmpty;
}

void ParcelModel::SetConfig(const ParcelConfig* config) {
  if (config == _config) return;
  _config = config;
  ON_CONFIG_CHANGE.Raise(*this);
}

const std::string& ParcelModel::GetID() const { return _config ? _config->ID : kEmpty; }
int32_t ParcelModel::GetCost() const { return _config ? _config->cost : 0; }
int32_t ParcelModel::GetSpriteID() const { return _config ? _config->spriteID : 0; }

// The checks leave at least one entry before an index is drawn. A unit listed twice fills two
// indices of the list.
const UnitConfig* ParcelModel::GetEnemyConfig() const {
  if (!_config || _config->enemyConfigs.empty()) return nullptr;
  int count = static_cast<int>(_config->enemyConfigs.size());
  return _config->enemyConfigs[static_cast<size_t>(hx::Random::Range(0, count))];
}

}  // namespace hexpress
