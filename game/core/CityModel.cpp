// CityModel: record swaps and the record's fields.
#include "game/core/CityModel.h"

namespace hexpress {
namespace {
// Swaps a city's record and reads its fields; this shared string lets the getters return a
// reference even without a record.
const std::string kEmpty;
}

void CityModel::SetConfig(const CityConfig* config) {
  if (config == _config) return;
  // Assigned before the event, because listeners read the new city from this model.
  _config = config;
  ON_CONFIG_CHANGED.Raise(*this);
}

const std::string& CityModel::GetID() const { return _config ? _config->ID : kEmpty; }
hx::Vec3 CityModel::GetAirportPlayerPosition() const { return _config ? _config->airportPlayerPosition : hx::Vec3{}; }
const std::string& CityModel::GetLocalizationKey() const { return _config ? _config->localizationKey : kEmpty; }
bool CityModel::GetIsComingSoon() const { return _config && _config->isComingSoon; }

}  // namespace hexpress
