// The reference to one of the scene's three currency models that pieces and buy buttons
// bind to when they are enabled.
#pragma once

#include "game/core/ApplicationContext.h"
#include "game/core/BalanceModel.h"
#include "game/core/ModelRef.h"

namespace hexpress {

// The currency `member` of the context's balance model; empty without a context or model.
inline ModelRef<CurrencyModel> BalanceCurrency(ApplicationContext* ctx, CurrencyModel BalanceModel::*member) {
  GameModel* model = ctx ? ctx->model.Get() : nullptr;
  if (!model) return {};
  return ModelRef<CurrencyModel>(model, &(model->balanceModel.*member));
}

}  // namespace hexpress
