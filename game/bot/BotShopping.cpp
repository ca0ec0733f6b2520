// The bot's purchase rule: once the cash covers the price of a locked building, walk into
// the cheapest (the nearest of equals), wait for its popup to settle, press "Unlock" with the
// second finger as a player would, and stand still until the popup has gone. A popup that
// opens on the way somewhere else, without the money for it, is walked out of.
#include "engine/core/Api.h"
#include "game/bot/Bot.h"
#include "game/city/AirportView.h"
#include "game/city/BuildingView.h"
#include "game/city/LivingHouseView.h"
#include "game/core/ApplicationContext.h"
#include "game/ui/BuildingLockedPopupWindow.h"
#include "game/ui/PopupWindowController.h"
#include "game/units/PlayerView.h"

namespace hexpress {

namespace {
constexpr const char* kUnlockButton = "UnlockButton";
constexpr float kSettled = 1;  // the popup's slide is over within this many canvas units

BalanceModel* Balance() {
  auto* ctx = ApplicationContext::In(hx::ActiveScene());
  GameModel* model = ctx ? ctx->model.Get() : nullptr;
  return model ? &model->balanceModel : nullptr;
}

// Whether the cash covers the price of the next building, and the building is for sale.
bool Affordable(const BuildingView& b, const BalanceModel& balance) {
  if (!b.model.Config() || b.model.GetIsAvailable()) return false;
  const std::optional<uint64_t> price = balance.FindBuildingUnlockCost(b.model.Config());
  return price && balance.cashModel.CanBuyWithCurrency(*price);
}
}  // namespace

void Bot::FindBuildingsForSale(const hx::GameObject& under) {
  // Once per loaded city, with the senders: a scan of the whole scene each step costs more
  // than the rest of the bot with a crowd about. Inactive ones too, for a part of the city
  // that opens later; the search skips them while they are hidden.
  std::vector<BuildingView*> all;
  under.GetComponentsInChildren(all, /*includeInactive=*/true);
  for (BuildingView* b : all) {
    // The airport opens no purchase (the travel rule flies from it), and nobody sells a
    // living house.
    if (auto* airport = dynamic_cast<AirportView*>(b)) airports_.emplace_back(airport);
    if (!dynamic_cast<AirportView*>(b) && !dynamic_cast<LivingHouseView*>(b)) buildings_.emplace_back(b);
  }
}

BuildingView* Bot::AffordableBuilding(hx::Vec3 from) {
  BalanceModel* balance = Balance();
  if (!balance) return nullptr;
  BuildingView* best = nullptr;
  uint64_t bestPrice = 0;
  float bestDistance = 0;
  for (const auto& ref : buildings_) {
    BuildingView* b = ref.Get();
    if (!b || !b->gameObject().activeInHierarchy() || !Affordable(*b, *balance)) continue;
    const uint64_t price = *balance->FindBuildingUnlockCost(b->model.Config());
    const float d = hx::math::Distance(from, b->transform().position());
    if (!best || price < bestPrice || (price == bestPrice && d < bestDistance))
      best = b, bestPrice = price, bestDistance = d;
  }
  return best;
}

bool Bot::BuyBuilding(Move& move) {
  BalanceModel* balance = Balance();
  auto* popups = dynamic_cast<PopupWindowController*>(controller_->popupWindowController.Get());
  if (!balance || !popups) return false;
  if (BuildingView* bought = building_.Get(); bought && unlockPressed_ && bought->model.GetIsAvailable()) {
    ++purchases_;
    building_ = nullptr;
    unlockPressed_ = false;
  }
  BuildingLockedPopupWindow* popup = popups->GetActiveBuildingPopup();
  if (popup && popup->IsHiding()) {
    if (unlockPressed_) return move.Stand();  // the purchase is made when the slide ends
    popup = nullptr;
  }
  BuildingModel* offered = popup ? popup->GetBuildingModel() : nullptr;
  if (popup && offered && building_ && offered == &building_->model && Affordable(*building_, *balance)) {
    hx::RectTransform* rect = popup->GetRect();
    const bool settled = popup->IsShown() && rect && hx::math::Length(rect->anchoredPosition()) < kSettled;
    if (settled && BotHand::CanPress(kUnlockButton) && hand().Press(kUnlockButton)) unlockPressed_ = true;
    return move.Stand();
  }
  unlockPressed_ = false;
  const hx::Vec3 at = courier_->transform().position();
  BuildingView* target = building_.Get();
  // A target left behind in another city (the bot flew) is dropped with the city.
  if (!target || !target->gameObject().activeInHierarchy() || !Affordable(*target, *balance))
    target = AffordableBuilding(at);
  building_ = target;
  if (!target) return false;
  return move.WalkTo(target->transform().position());
}

}  // namespace hexpress
