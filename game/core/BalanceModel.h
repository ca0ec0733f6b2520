// BalanceModel: the economy's constants and its three counters. The building price is not
// kept here but worked out from the stored number of buildings bought each time it is
// needed, so it can never drift from what the store says.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Reflect.h"
#include "game/core/Configs.h"
#include "game/core/CurrencyModel.h"

namespace hexpress {

class BalanceModel {
  HX_MODEL(BalanceModel)

 public:
  float parcelSpawnRate = 3;          // seconds a sender waits before it holds a new parcel
  int32_t gemMilestone = 3;           // every how many deliveries a gem is paid
  int32_t equipmentRentPrice = 3;     // gems per courier rent
  float equipmentRentDuration = 120;  // seconds one rent lasts
  CurrencyModel cashModel;
  CurrencyModel gemModel;
  CurrencyModel parcelsModel;  // delivered parcels

  // Cash price of the next building bought; the same for every building.
  uint64_t GetBuildingUnlockCost(const BuildingConfig* buildingConfig) const;
  // The same price, or none (without a word) when the balance data makes it negative,
  // not a number, or too large for an amount: such a building cannot be bought.
  std::optional<uint64_t> FindBuildingUnlockCost(const BuildingConfig* buildingConfig) const;
  // Counts one more building bought.
  void SetBuildingUnlockedNumber();
  uint64_t GetEquipmentRentPrice() const;
  // The counter whose record is `config` (cash, gems or parcels), or nullptr.
  CurrencyModel* FindCurrencyModel(const CurrencyConfig* config);
  float GetEquipmentRentDuration() const { return equipmentRentDuration; }

  static void Describe(auto& t) {
    t.Field("_defaultBuildingUnlockCost", &BalanceModel::_defaultBuildingUnlockCost);
    t.Field("_buildingUnlockMult", &BalanceModel::_buildingUnlockMult);
    t.Field("parcelSpawnRate", &BalanceModel::parcelSpawnRate, {0, 3600});
    t.Field("gemMilestone", &BalanceModel::gemMilestone, {1, 1000000});
    t.Field("equipmentRentPrice", &BalanceModel::equipmentRentPrice, {0, 1000000});
    t.Field("equipmentRentDuration", &BalanceModel::equipmentRentDuration, {0, 86400});
    t.Field("cashModel", &BalanceModel::cashModel);
    t.Field("gemModel", &BalanceModel::gemModel);
    t.Field("parcelsModel", &BalanceModel::parcelsModel);
  }

 private:
  // 1 plus the number of buildings bought, from the store.
  int32_t GetLicenceNumber() const;
  float UnlockCostAsFloat() const;

  int32_t _defaultBuildingUnlockCost = 100;  // price of the first building
  float _buildingUnlockMult = 1.05f;         // growth of the price per building bought
};

}  // namespace hexpress
