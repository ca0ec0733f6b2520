// BalanceController: the rules of the economy. It restores the three counters on start-up,
// counts each delivery, credits one unit for each flying piece that is collected or
// expires, decides which deliveries also pay a gem, and charges or credits amounts for
// purchases and the cheat popup. Every change goes through the currency model, so it is
// announced and stored at once.
#pragma once

#include <cstdint>

#include "engine/math/Math.h"
#include "game/core/BalanceRules.h"

namespace hexpress {

class BalanceModel;
class CurrencyModel;
class ParcelModel;

class BalanceController : public BalanceRules {
  HX_TYPE(BalanceController, BalanceRules)

 public:
  // The game's balance model (app().model->balanceModel); nullptr without a context.
  BalanceModel* GetBalanceModel() const;

  // The rules as the game sees them (BalanceRules.h says what each does).
  void LoadBalance() override;
  bool ReachedGemMilestone() override;
  void MinusCurrency(CurrencyModel& currencyModel, uint64_t value) override;
  void AddCurrency(CurrencyModel& currencyModel, uint64_t value) override;
  void OnCurrencyDestroyed(CurrencyModel* currencyModel) override;

  // Credits, once each, the pieces still flying and those of a delivery not launched yet:
  // a delivery's money is earned when it is made, so the scene going (a reload, the game
  // quitting) must not take it away. Runs when the scene disables the rules on its way out.
  void CreditPiecesInFlight();

  void OnParcelDelivered(ParcelModel* parcel, hx::Vec3 position);

  void Awake() override;
  void OnDisable() override;
};

}  // namespace hexpress
