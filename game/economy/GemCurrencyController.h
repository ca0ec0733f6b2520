// GemCurrencyController: a flying piece worth one gem.
#pragma once

#include "game/economy/CurrencyController.h"

namespace hexpress {

class GemCurrencyController : public CurrencyController {
  HX_TYPE(GemCurrencyController, CurrencyController)

 public:
  void OnEnable() override;
};

}  // namespace hexpress
