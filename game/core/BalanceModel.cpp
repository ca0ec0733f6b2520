// BalanceModel: the building price from the licence number, and the rent price.
#include "game/core/BalanceModel.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/Settings.h"
#include "game/core/PlayerPrefsKeys.h"

namespace hexpress {

int32_t BalanceModel::GetLicenceNumber() const {
  return hx::Settings::Get().GetInt(PlayerPrefsKeys::licenceNumberKey, 1);
}

void BalanceModel::SetBuildingUnlockedNumber() {
  int32_t n = GetLicenceNumber();
  if (n == std::numeric_limits<int32_t>::max()) return;  // nothing left to count with
  hx::Settings::Get().SetInt(PlayerPrefsKeys::licenceNumberKey, n + 1);
}

namespace {
constexpr float kAmountLimit = 18446744073709551616.0f;  // 2^64
}

float BalanceModel::UnlockCostAsFloat() const {
  const int32_t n = GetLicenceNumber();
  // Single precision on purpose: the price table the content was balanced with.
  const float f = std::pow(_buildingUnlockMult, static_cast<float>(n) - 1.0f);
  return f * static_cast<float>(_defaultBuildingUnlockCost);
}

std::optional<uint64_t> BalanceModel::FindBuildingUnlockCost(const BuildingConfig* /*buildingConfig*/) const {
  const float c = UnlockCostAsFloat();
  // Converting a negative, NaN or too large float to an unsigned integer is undefined.
  if (!(c >= 0.0f) || c >= kAmountLimit) return std::nullopt;
  // Nearest integer with halves to the even neighbour (the default rounding mode).
  return static_cast<uint64_t>(std::nearbyint(c));
}

uint64_t BalanceModel::GetBuildingUnlockCost(const BuildingConfig* buildingConfig) const {
  if (std::optional<uint64_t> cost = FindBuildingUnlockCost(buildingConfig)) return *cost;
  // Such a price only comes from broken balance data, so it is reported and clamped.
  const float c = UnlockCostAsFloat();
  hx::LogError("BalanceModel. Building unlock cost " + std::to_string(c) + " is out of range (cost " +
               std::to_string(_defaultBuildingUnlockCost) + ", mult " + std::to_string(_buildingUnlockMult) +
               ", licence " + std::to_string(GetLicenceNumber()) + ").");
  return c >= kAmountLimit ? std::numeric_limits<uint64_t>::max() : 0;
}

uint64_t BalanceModel::GetEquipmentRentPrice() const {
  if (equipmentRentPrice < 0) {
    hx::LogError("BalanceModel. Negative equipmentRentPrice " + std::to_string(equipmentRentPrice) + ".");
    return 0;
  }
  return static_cast<uint64_t>(equipmentRentPrice);
}

CurrencyModel* BalanceModel::FindCurrencyModel(const CurrencyConfig* config) {
  if (!config) return nullptr;
  for (CurrencyModel* m : {&cashModel, &gemModel, &parcelsModel})
    if (m->Config() == config) return m;
  return nullptr;
}

}  // namespace hexpress
