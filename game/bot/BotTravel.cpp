// The bot's travel rule: once it has bought two shops in the city it plays in (since it came
// there: a city it owns already is played, not flown through), it walks into that city's
// airport, lets the popup grow in, and taps the slot of the next playable city ("Slot <ID>")
// with its second finger, as a player would. Landing is seen as the current city changing;
// from there it plays the new city, and flies on once it has bought two there.
#include <cstdio>

#include "engine/core/Time.h"
#include "game/bot/Bot.h"
#include "game/city/AirportView.h"
#include "game/core/ApplicationContext.h"
#include "game/ui/AirportPopupWindow.h"
#include "game/units/PlayerView.h"

namespace hexpress {

namespace {
constexpr int kShopsBeforeFlying = 2;
constexpr const char* kCloseButton = "CloseButton";
constexpr double kPopupSettle = 0.6;  // seconds the popup takes to grow in

}  // namespace

AirportPopupWindow* Bot::AirportPopupOnShow() const { return dynamic_cast<AirportPopupWindow*>(OpenPopup()); }

AirportView* Bot::ShownAirport() const {
  for (const auto& ref : airports_)
    if (AirportView* a = ref.Get(); a && a->gameObject().activeInHierarchy()) return a;
  return nullptr;
}

GameModel* Bot::Model() const {
  ApplicationContext* ctx = controller_ ? controller_->app() : nullptr;
  return ctx ? ctx->model.Get() : nullptr;
}

const CityModel* Bot::NextPlayableCity() const {
  GameModel* model = Model();
  if (!model || model->cityModels.empty()) return nullptr;
  const std::string& here = model->currentCityModel.GetID();
  const size_t n = model->cityModels.size();
  size_t at = 0;
  while (at < n && model->cityModels[at].GetID() != here) ++at;
  for (size_t i = 1; i <= n; ++i) {
    const CityModel& city = model->cityModels[(at + i) % n];
    if (city.Config() && !city.GetIsComingSoon() && city.GetID() != here) return &city;
  }
  return nullptr;
}

bool Bot::Travel(Move& move) {
  GameModel* model = Model();
  if (!model) return false;
  const double now = hx::Time::Since();
  if (!flyingTo_.empty()) {
    if (model->currentCityModel.GetID() == flyingTo_) {
      ++flights_;
      if (verbose) std::printf("BOT flew to %s\n", flyingTo_.c_str());
      flyingTo_.clear();
      airportPopupSince_ = -1;
      purchasesOnLanding_ = purchases_;
      return false;
    }
    if (AirportPopupOnShow()) return move.Stand();  // the tap is on its way
    flyingTo_.clear();                              // it reached nothing: try again
  }
  if (purchases_ - purchasesOnLanding_ < kShopsBeforeFlying) {
    // Not flying yet: an airport popup opened on the way somewhere else is closed, as a
    // player would close it (it stays open after the courier walks out).
    if (AirportPopupOnShow() && BotHand::CanPress(kCloseButton)) hand().Press(kCloseButton);
    return false;
  }
  const CityModel* next = NextPlayableCity();
  if (!next) return false;
  if (AirportPopupOnShow()) {
    if (airportPopupSince_ < 0) airportPopupSince_ = now;
    const std::string slot = "Slot " + next->GetID();
    if (now - airportPopupSince_ >= kPopupSettle && BotHand::CanPress(slot) && hand().Press(slot))
      flyingTo_ = next->GetID();
    return move.Stand();
  }
  airportPopupSince_ = -1;
  AirportView* airport = ShownAirport();
  if (!airport) return false;
  return move.WalkTo(airport->transform().position());
}

}  // namespace hexpress
