// Every scene-nameable type of the economy, in one place.
#include "game/economy/RegisterEconomyTypes.h"

#include "engine/core/Reflect.h"
#include "game/economy/BalanceController.h"
#include "game/economy/BalanceView.h"
#include "game/economy/CashCurrencyController.h"
#include "game/economy/CurrencyButton.h"
#include "game/economy/GemCurrencyController.h"

namespace hexpress {

// Registers the economy's component types one explicit call at a time, so a new type needs its own
// line here before scene files can name it.
void RegisterEconomyTypes() {
  using hx::TypeRegistry;
  TypeRegistry::Register<BalanceController>();
  // The base is registered in its own right, ahead of the kinds derived from it.
  TypeRegistry::Register<CurrencyController>();
  TypeRegistry::Register<CashCurrencyController>();
  TypeRegistry::Register<GemCurrencyController>();
  TypeRegistry::Register<BalanceView>();
  TypeRegistry::Register<CurrencyButton>();
  TypeRegistry::Register<CashButton>();
  TypeRegistry::Register<GemButton>();
}

}  // namespace hexpress
