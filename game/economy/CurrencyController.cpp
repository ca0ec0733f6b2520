// CurrencyController: reports its piece's destruction so the piece is credited.
#include "game/economy/CurrencyController.h"

#include "game/core/ApplicationContext.h"

namespace hexpress {

// While a scene is torn down the controller may already be gone; the piece then goes
// uncredited, which is the only safe answer once the rules have left.
void CurrencyController::OnDestroy() {
  CurrencyModel* model = currencyModel.Get();
  ApplicationContext* ctx = app();
  GameController* controller = ctx ? ctx->controller.Get() : nullptr;
  if (model && controller) controller->OnCurrencyDestroyedFireEvent(model);
}

}  // namespace hexpress
