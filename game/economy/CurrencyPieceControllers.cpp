// Binding the two kinds of currency piece to their currency on enable.
#include "game/economy/BalanceCurrency.h"
#include "game/economy/CashCurrencyController.h"
#include "game/economy/GemCurrencyController.h"

namespace hexpress {

void CashCurrencyController::OnEnable() { currencyModel = BalanceCurrency(app(), &BalanceModel::cashModel); }
void GemCurrencyController::OnEnable() { currencyModel = BalanceCurrency(app(), &BalanceModel::gemModel); }

}  // namespace hexpress
