// CashCurrencyController: a flying piece worth one unit of cash.
#pragma once

#include "game/economy/CurrencyController.h"

namespace hexpress {

class CashCurrencyController : public CurrencyController {
  HX_TYPE(CashCurrencyController, CurrencyController)

 public:
  void OnEnable() override;
};

}  // namespace hexpress
