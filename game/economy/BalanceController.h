// BalanceController: the rules of the economy. It restores the three counters on start-up,
// counts each delivery, credits one unit for each flying piece that is collected or
// expires, decides which deliveries also pay a gem, and charges or credits amounts for
// purchases and the cheat popup. Every change goes through the currency model, so it is
// announced and stored at once.
#pragma once

#include <cstdint>

#include "engine/math/Math.h"
#include "game/core/GameElement.h"

namespace hexpress {

class BalanceModel;
class CurrencyModel;
class ParcelModel;

class BalanceController : public GameElement {
  HX_TYPE(BalanceController, GameElement)

 public:
  // The game's balance model (app().model->balanceModel); nullptr without a context.
  BalanceModel* GetBalanceModel() const;

  // Restores cash, then gems, then the delivered-parcel counter from the store.
  void LoadBalance();
  // Whether the delivery just counted also pays a gem: the very first delivery ever does,
  // then every delivery that brings the counter to a multiple of gemMilestone.
  bool ReachedGemMilestone();
  // Charges `value`; a charge above the amount stops at 0 and is reported.
  void MinusCurrency(CurrencyModel& currencyModel, uint64_t value);
  // Credits `value`; a credit past the 64-bit range stops at the largest amount.
  void AddCurrency(CurrencyModel& currencyModel, uint64_t value);

  // Credits, once each, the pieces still flying and those of a delivery not launched yet:
  // a delivery's money is earned when it is made, so the scene going (a reload, the game
  // quitting) must not take it away. Runs when the scene disables the rules on its way out.
  void CreditPiecesInFlight();

  void OnParcelDelivered(ParcelModel* parcel, hx::Vec3 position);
  void OnCurrencyDestroyed(CurrencyModel* currencyModel);

  void Awake() override;
  void OnDisable() override;
};

}  // namespace hexpress
