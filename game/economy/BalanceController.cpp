// BalanceController: start-up load, delivery counting, piece crediting, gem milestones and
// charges.
#include "game/economy/BalanceController.h"

#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/Settings.h"
#include "game/core/ApplicationContext.h"
#include "game/core/BalanceModel.h"
#include "game/core/ControllerInterfaces.h"
#include "game/core/CurrencyModel.h"
#include "game/economy/CurrencyController.h"

namespace hexpress {
namespace {
// Stored flag: absent or 0 until ReachedGemMilestone is first asked, 1 from then on.
constexpr std::string_view kVeryFirstParcelKey = "very_first_parcel";
}

BalanceModel* BalanceController::GetBalanceModel() const {
  ApplicationContext* ctx = app();
  GameModel* model = ctx ? ctx->model.Get() : nullptr;
  return model ? &model->balanceModel : nullptr;
}

void BalanceController::Awake() {
  ApplicationContext* ctx = app();
  GameController* controller = ctx ? ctx->controller.Get() : nullptr;
  if (!controller) {
    hx::LogError("BalanceController. No GameController in the scene.");
    return;
  }
  Listen(controller->ON_CURRENCY_DESTROYED, &BalanceController::OnCurrencyDestroyed);
  Listen(controller->ON_PARCEL_DELIVERED, &BalanceController::OnParcelDelivered);
}

// While the scene goes, every component of it is disabled before any is destroyed, and the
// rules stop listening only just before their own destruction: here they still hear the
// pieces they credit.
void BalanceController::OnDisable() {
  // Being disabled while the object stays alive credits nothing; only the way to destruction does.
  if (destroying()) CreditPiecesInFlight();
}

// Works in two passes: the pieces found in the scene credit themselves, then those a launcher
// still holds as counts are announced through the controller. Without a controller or a balance
// model it returns before either pass.
void BalanceController::CreditPiecesInFlight() {
  ApplicationContext* ctx = app();
  GameController* controller = ctx ? ctx->controller.Get() : nullptr;
  BalanceModel* balance = GetBalanceModel();
  if (!controller || !balance) return;
  std::vector<CurrencyController*> pieces;
  gameObject().scene().FindObjectsOfType(pieces, true);
  for (CurrencyController* piece : pieces) piece->Credit();

  // The launcher is going with this object, where GetComponent no longer sees it.
  CurrencyEffectLauncher::Unlaunched unlaunched;
  for (const auto& c : controller->gameObject().components())
    if (auto* launcher = dynamic_cast<CurrencyEffectLauncher*>(c.get())) launcher->TakeUnlaunchedPieces(unlaunched);
  for (const auto& [config, count] : unlaunched) {
    CurrencyModel* model = balance->FindCurrencyModel(config);
    // A record that matches none of the balance's currencies is skipped, and the remaining records
    // are still credited.
    if (!model) continue;
    // OnCurrencyDestroyed adds a single unit per call, so a count of 3 has to be announced three
    // times.
    for (int32_t i = 0; i < count; ++i) controller->OnCurrencyDestroyedFireEvent(model);
  }
}

void BalanceController::LoadBalance() {
  BalanceModel* balance = GetBalanceModel();
  if (!balance) return;
  balance->cashModel.LoadCurrency();
  balance->gemModel.LoadCurrency();
  balance->parcelsModel.LoadCurrency();
}

// Each delivery counts as 1 whatever the parcel's kind or cost. ReachedGemMilestone reads this
// same counter, so its answer depends on whether it is asked before or after this step: with a
// milestone of 5 and 4 parcels counted, it says no before and yes after.
void BalanceController::OnParcelDelivered(ParcelModel* /*parcel*/, hx::Vec3 /*position*/) {
  if (BalanceModel* balance = GetBalanceModel()) AddCurrency(balance->parcelsModel, 1);
}

void BalanceController::OnCurrencyDestroyed(CurrencyModel* currencyModel) {
  if (!currencyModel) return;
  AddCurrency(*currencyModel, 1);
  hx::Log("ADD MONEY");
}

// Asking changes state: the first call ever stores the flag and answers true whatever the counter
// holds, so ask once per delivery. Later calls test the counter: with gemMilestone 10, 20 parcels
// give true and 21 give false.
bool BalanceController::ReachedGemMilestone() {
  hx::Settings& store = hx::Settings::Get();
  if (store.GetInt(kVeryFirstParcelKey, 0) == 0) {
    store.SetInt(kVeryFirstParcelKey, 1);
    return true;
  }
  BalanceModel* balance = GetBalanceModel();
  if (!balance) return false;
  // Zero would divide by zero below, and a negative value would turn into a huge unsigned divisor.
  if (balance->gemMilestone <= 0) {
    hx::LogError("BalanceController. gemMilestone " + std::to_string(balance->gemMilestone) +
                 " must be at least 1; no milestone gems.");
    return false;
  }
  return balance->parcelsModel.Amount() % static_cast<uint64_t>(balance->gemMilestone) == 0;
}

void BalanceController::MinusCurrency(CurrencyModel& currencyModel, uint64_t value) {
  const uint64_t amount = currencyModel.Amount();
  hx::Log("BalanceController. Minus: " + currencyModel.GetID() + ". Amount: " + std::to_string(amount) +
          ". Cost: " + std::to_string(value));
  // The amounts are unsigned, so 20 minus 30 would wrap to an enormous balance; the result stops
  // at 0 instead. The caller gets no failure back, so it must compare the cost with the amount
  // before granting a purchase.
  if (value > amount) {
    hx::LogError("BalanceController. Minus: cost " + std::to_string(value) + " exceeds the amount " +
                 std::to_string(amount) + " of " + currencyModel.GetID() + "; stopping at 0.");
    currencyModel.SetAmount(0);
    return;
  }
  currencyModel.SetAmount(amount - value);
}

void BalanceController::AddCurrency(CurrencyModel& currencyModel, uint64_t value) {
  const uint64_t amount = currencyModel.Amount();
  // Compares with the room left, because amount + value would already have wrapped by the time it
  // could be tested.
  if (value > std::numeric_limits<uint64_t>::max() - amount) {
    hx::LogError("BalanceController. Add: " + std::to_string(value) + " to " + std::to_string(amount) + " of " +
                 currencyModel.GetID() + " passes the largest amount; stopping there.");
    currencyModel.SetAmount(std::numeric_limits<uint64_t>::max());
    return;
  }
  currencyModel.SetAmount(amount + value);
}

}  // namespace hexpress
