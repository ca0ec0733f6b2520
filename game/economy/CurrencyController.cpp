// CurrencyController: reports its piece's destruction so the piece is credited.
#include "game/economy/CurrencyController.h"

#include "game/core/ApplicationContext.h"

namespace hexpress {

// A piece without a game (no model, no controller) has nothing to credit; it stays
// uncredited so that a teardown which still has the rules can credit it.
void CurrencyController::Credit() {
  if (_credited) return;
  CurrencyModel* model = currencyModel.Get();
  ApplicationContext* ctx = app();
  GameController* controller = ctx ? ctx->controller.Get() : nullptr;
  if (!model || !controller) return;
  _credited = true;
  controller->OnCurrencyDestroyedFireEvent(model);
}

// When the scene goes, the balance rules credit every piece still alive before they leave
// (BalanceController::CreditPiecesInFlight), so a piece destroyed after them is already paid.
void CurrencyController::OnDestroy() { Credit(); }

}  // namespace hexpress
