// BalanceRules: the economy's rules as the rest of the game sees them. The rules themselves
// (BalanceController) live with the economy, which comes after the core; the game
// controller holds them through this type, and popups and the cheat panel reach them through
// the game controller, so the core never names the economy. A scene reference to a
// component of another type is refused by the loader like any mistyped reference.
#pragma once

#include <cstdint>

#include "game/core/GameElement.h"

namespace hexpress {

class CurrencyModel;

class BalanceRules : public GameElement {
  HX_TYPE(BalanceRules, GameElement)

 public:
  // Restores cash, then gems, then the delivered-parcel counter from the store.
  virtual void LoadBalance() = 0;
  // Whether the delivery just counted also pays a gem: the very first delivery ever does,
  // then every delivery that brings the counter to a multiple of gemMilestone.
  virtual bool ReachedGemMilestone() = 0;
  // Charges `value`; a charge above the amount stops at 0 and is reported.
  virtual void MinusCurrency(CurrencyModel& currencyModel, uint64_t value) = 0;
  // Credits `value`; a credit past the 64-bit range stops at the largest amount.
  virtual void AddCurrency(CurrencyModel& currencyModel, uint64_t value) = 0;
  // One flying piece of `currencyModel`'s currency was collected or expired: one unit more.
  virtual void OnCurrencyDestroyed(CurrencyModel* currencyModel) = 0;
};

}  // namespace hexpress
