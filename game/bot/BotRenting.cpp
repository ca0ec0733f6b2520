// The bot's rent rule: empty-handed, with no boost running and the gems for a rent, it lifts
// its stick finger, taps the HUD's shop button, waits for the shop to settle and taps the
// rent button with the second finger, as a player would; it stands still while the shop is
// open, and plays on once the shop has gone. The courier in the centre is the one rented, so
// the bot first swipes the carousel, a slot at a time, to the fastest courier on offer.
#include <cmath>

#include "engine/core/Api.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "game/boosts/BoostsController.h"
#include "game/bot/Bot.h"
#include "game/core/ApplicationContext.h"
#include "game/ui/EquipmentShopPopupWindow.h"
#include "game/ui/PopupWindowController.h"
#include "game/units/PlayerView.h"

namespace hexpress {

namespace {
constexpr const char* kShopButton = "ShopButton";
constexpr const char* kRentButton = "RentButton";
constexpr const char* kCloseButton = "CloseButton";
constexpr double kShopOpensWithin = 1.0;  // seconds from the tap to the shop on show

// The shop, showing or still shrinking away, or nullptr. Until it has gone its blocker
// takes every new press: a stick finger put down then would land on nothing. Popups are made
// under their controller, so only its few children are looked at, never the whole scene
// (a scan of every object each step was a quarter of a headless frame).
EquipmentShopPopupWindow* OpenShop(const PopupWindowController& popups) {
  for (const hx::Transform* child : popups.transform().children()) {
    hx::GameObject& made = child->gameObject();
    if (made.destroying()) continue;
    if (auto* shop = made.GetComponent<EquipmentShopPopupWindow>()) return shop;
  }
  return nullptr;
}
// The slot of the fastest courier on offer (the first of equals).
int32_t FastestSlot(const EquipmentShopPopupWindow& shop) {
  int32_t best = 0;
  float bestSpeed = -1;
  for (size_t i = 0; i < shop.Items().size(); ++i) {
    hx::GameObject* slot = shop.Items()[i].Get();
    const auto* view = slot ? slot->GetComponent<UnitView>() : nullptr;
    if (view && view->model.Config() && view->model.GetSpeed() > bestSpeed) {
      best = static_cast<int32_t>(i);
      bestSpeed = view->model.GetSpeed();
    }
  }
  return best;
}
}  // namespace

bool Bot::RentCourier(Move& move) {
  auto* ctx = ApplicationContext::In(hx::ActiveScene());
  GameModel* model = ctx ? ctx->model.Get() : nullptr;
  auto* boosts = dynamic_cast<BoostsController*>(controller_->boostsController.Get());
  auto* popups = dynamic_cast<PopupWindowController*>(controller_->popupWindowController.Get());
  if (!model || !boosts || !popups) return false;
  const double now = hx::Time::Since();
  if (rentPressed_ && boosts->isBoostNow) {
    ++rents_;
    rentPressed_ = false;
  }
  const bool affordable = model->balanceModel.gemModel.Amount() >= model->balanceModel.GetEquipmentRentPrice();
  if (EquipmentShopPopupWindow* shop = OpenShop(*popups)) {
    shopAskedAt_ = -1;
    // Settled: grown in, the carousel resting on a slot.
    const bool settled = shop->IsShown() && !shop->IsHiding() && shop->transform().localScale().x == 1.0f;
    if (!settled || hand().busy()) return move.Stand();
    if (!affordable || boosts->isBoostNow || rentPressed_) {
      hand().Press(kCloseButton);
      return move.Stand();
    }
    const int32_t fastest = FastestSlot(*shop);
    const int32_t centre = shop->SelectedItemID();
    if (fastest != centre) {
      // Resting on a slot first, then one slot's width toward the fastest.
      hx::RectTransform* content = shop->Content();
      const size_t c = static_cast<size_t>(centre);
      const bool resting = content && std::fabs(content->anchoredPosition().x - shop->ItemPositions()[c].x) < 1;
      if (!resting || c + 1 >= shop->Items().size() || !shop->Items()[c] || !shop->Items()[c + 1]) return move.Stand();
      const hx::Vec3 here = shop->Items()[c]->transform().position();
      const hx::Vec3 next = shop->Items()[c + 1]->transform().position();
      const float step = (fastest > centre ? 1.0f : -1.0f) * (next.x - here.x);
      const hx::Vec2 middle(hx::Screen::width() * 0.5f, hx::Screen::height() - here.y);
      hand().Swipe(middle + hx::Vec2(step * 0.5f, 0), middle - hx::Vec2(step * 0.5f, 0));
      return move.Stand();
    }
    if (BotHand::CanPress(kRentButton) && hand().Press(kRentButton)) rentPressed_ = true;
    return move.Stand();
  }
  // The tap on the shop button is on its way: stand until the shop shows.
  if (shopAskedAt_ >= 0 && now - shopAskedAt_ < kShopOpensWithin) return move.Stand();
  shopAskedAt_ = -1;
  const bool wants = affordable && !boosts->isBoostNow && !rentPressed_ && !courier_->PlayerHasParcel();
  if (!wants || popups->AnyWindowOpen() || popups->GetActiveBuildingPopup()) return false;
  if (!BotHand::CanPress(kShopButton) || !hand().Press(kShopButton)) return false;
  shopAskedAt_ = now;
  return move.Stand();  // the stick finger comes up before the shop opens over it
}

}  // namespace hexpress
