// VehicleModel: record swaps.
#include "game/core/VehicleModel.h"

namespace hexpress {
namespace {
// GetID returns a reference, so its empty answer must be an object that outlives the call.
const std::string kEmpty;
}

void VehicleModel::SetConfig(const VehicleConfig* config) {
  if (config == _config) return;
  _config = config;
  ON_CONFIG_CHANGE.Raise(*this);
}

const std::string& VehicleModel::GetID() const { return _config ? _config->ID : kEmpty; }

}  // namespace hexpress
