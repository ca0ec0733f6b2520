// Binding the two kinds of currency piece to their currency on enable.
#include "game/core/ApplicationContext.h"
#include "game/economy/CashCurrencyController.h"
#include "game/economy/GemCurrencyController.h"

namespace hexpress {
namespace {
// The currency `member` of the scene's balance model, or an empty reference.
ModelRef<CurrencyModel> BalanceCurrency(ApplicationContext* ctx, CurrencyModel BalanceModel::*member) {
  GameModel* model = ctx ? ctx->model.Get() : nullptr;
  if (!model) return {};
  return ModelRef<CurrencyModel>(model, &(model->balanceModel.*member));
}
}  // namespace

void CashCurrencyController::OnEnable() { currencyModel = BalanceCurrency(app(), &BalanceModel::cashModel); }
void GemCurrencyController::OnEnable() { currencyModel = BalanceCurrency(app(), &BalanceModel::gemModel); }

}  // namespace hexpress
