// CurrencyModel: one of the three counters of the economy (cash, gems, delivered parcels).
// Every real change of the amount is announced and then stored at once under the record's
// key, so a crash or a reload never loses a collected coin.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Reflect.h"
#include "game/core/Configs.h"

namespace hexpress {

class CurrencyModel {
  HX_MODEL(CurrencyModel)

 public:
  // (previous amount, new amount), raised on every real change.
  hx::Event<uint64_t, uint64_t> ON_AMOUNT_CHANGE;

  uint64_t Amount() const { return _amount; }
  // Same value: nothing. Otherwise the amount changes, subscribers hear of it, and the
  // amount as it stands after them is stored.
  void SetAmount(uint64_t value);

  const CurrencyConfig* Config() const { return _config; }
  void SetConfig(const CurrencyConfig* config) {
    if (config != _config) _config = config;
  }

  // Reads the stored amount (the record's default text when nothing is stored) and writes
  // it through SetAmount. A text that is not an amount gives one error line and loads as 0.
  void LoadCurrency();
  bool CanBuyWithCurrency(uint64_t cost) const { return _amount >= cost; }
  // The worth of one flying piece of any currency.
  uint64_t GetNominal() const { return 1; }

  // The record's fields; empty values while the model has no record.
  const std::string& GetID() const;
  int32_t GetSpriteID() const;
  const std::string& GetDefaultAmount() const;
  const std::string& GetPlayerPrefsKey() const;
  const hx::Template* GetSkin() const;

  static void Describe(auto& t) {
    t.Field("_amount", &CurrencyModel::_amount);
    t.Field("_config", &CurrencyModel::_config);
  }

 private:
  void SaveCurrency(uint64_t value);

  uint64_t _amount = 0;
  const CurrencyConfig* _config = nullptr;
};

}  // namespace hexpress
