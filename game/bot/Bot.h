// Bot: an automatic player for the headless game. It plays only as a player could: it looks
// at the city (which senders hold a parcel, which receivers wait for the carried kind, where
// the coins fell) and steers with a finger on the on-screen stick, through the same input
// path as a touch, so the stick produces exactly the outputs a player's drag would. It goes
// to the nearest sender with a waiting parcel, then to the nearest receiver of that kind,
// and walks through the currency pieces of each delivery; buttons it presses with a second
// finger (BotHand), through the same input path. It reports each delivery with the cash and
// gems as they stand.
//
// What it does next is its policy: the rules in BotPolicy.cpp, read top to bottom.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/input/InputTypes.h"
#include "engine/math/Math.h"
#include "game/bot/BotHand.h"
#include "game/city/WalkGrid.h"

namespace hx {
class GameObject;
}

namespace hexpress {

class AirportPopupWindow;
class AirportView;
class BuildingView;
class CityModel;
class CityBounds;
class EffectController;
class GameController;
class GameModel;
class Joystick;
class PlayerView;
class PopupWindowBase;
class ReceiverView;
class SenderView;

// The bot's fingers: the events the stick finger raises between frames and the hand's taps,
// handed to input at the next frame.
class BotInput : public hx::InputSource {
 public:
  BotInput() { pending_.reserve(16); }
  void Push(const hx::InputEvent& e) { pending_.push_back(e); }
  BotHand& hand() { return hand_; }
  void Drain(std::vector<hx::InputEvent>& out) override;

 private:
  std::vector<hx::InputEvent> pending_;
  BotHand hand_;
};

class Bot {
 public:
  Bot();

  // Looks at the scene as it stands after a frame and moves the finger for the next one.
  void Step();
  // Lifts the finger: the courier stops at the next step.
  void LiftFinger() { Release(); }
  // The input source to install (the bot's fingers).
  BotInput& input() { return input_; }
  // The finger that presses buttons.
  BotHand& hand() { return input_.hand(); }

  int deliveries() const { return deliveries_; }
  // Flights the bot has taken from one city to another.
  int flights() const { return flights_; }
  // Buildings the bot has bought through the popup's button.
  int purchases() const { return purchases_; }
  // Couriers the bot has rented through the shop's button.
  int rents() const { return rents_; }
  uint64_t cash() const;
  uint64_t gems() const;
  // Enemies alive in the scene now.
  int enemies() const;
  // Print a line at each delivery (off in tests that only count).
  bool verbose = true;

 private:
  enum class Goal { None, Sender, Receiver, Piece, Wait, BackOff };
  // What one step decided: walk toward a point, or stand (the finger lifted).
  struct Move {
    bool walk = false;
    hx::Vec3 to{0, 0, 0};
    bool WalkTo(hx::Vec3 p) {
      walk = true;
      to = p;
      return true;
    }
    bool Stand() {
      walk = false;
      return true;
    }
  };

  bool Refresh();  // finds the scene's parts again after a (re)load; false when not playable
  // The policy (BotPolicy.cpp): the rules in order; each returns true when it decided.
  void Decide(Move& move);
  bool StepOutOfSender(Move& move);
  bool CollectPieces(Move& move);
  bool Deliver(Move& move);
  bool AwaitParcel(Move& move);
  bool FetchParcel(Move& move);
  bool BuyBuilding(Move& move);  // BotShopping.cpp
  bool Travel(Move& move);       // BotTravel.cpp
  // The playable city after the current one, in the order of the city models (wrapping);
  // nullptr when there is none.
  const CityModel* NextPlayableCity() const;
  AirportPopupWindow* AirportPopupOnShow() const;  // the airport's popup, grown or growing in
  AirportView* ShownAirport() const;               // the current city's airport
  GameModel* Model() const;                        // through the controller, no search
  bool RentCourier(Move& move);                    // BotRenting.cpp
  // The locked building for sale at the lowest price the cash covers, the nearest of equals.
  BuildingView* AffordableBuilding(hx::Vec3 from);
  // Senders, receivers, buildings for sale and airports under `under` (itself included),
  // into the lists; at Refresh, and for each city part built after the load.
  void FindCityUnits(const hx::GameObject& under);
  void FindBuildingsForSale(const hx::GameObject& under);

  SenderView* NearestWaitingSender(hx::Vec3 from) const;
  ReceiverView* NearestReceiver(hx::Vec3 from) const;
  hx::GameObject* NearestPiece(hx::Vec3 from, float within);
  void Steer(hx::Vec3 direction);  // world direction on the ground; zero lifts the finger
  hx::Vec3 WayTo(hx::Vec3 to);     // the next point on a way round the solids (BotWalk.cpp)
  void Release();
  void OnDelivered();
  bool PopupOnShow() const;            // any popup on the screen, sliding or growing included
  PopupWindowBase* OpenPopup() const;  // a popup on show that is not on its way out

  BotInput input_;
  hx::Ref<GameController> controller_;
  hx::Ref<EffectController> effects_;  // the launcher of flying pieces, found with the senders
  hx::Connection delivered_;           // to the controller's deliveries; replaced after a reload
  hx::Connection partBuilt_;           // to the scene's cities built after its load
  hx::Ref<PlayerView> courier_;
  hx::Ref<Joystick> stick_;
  std::vector<hx::Ref<SenderView>> senders_;
  std::vector<hx::Ref<ReceiverView>> receivers_;
  std::vector<hx::GameObject*> pieces_;           // scratch for the currency pieces on the ground
  std::vector<hx::Ref<BuildingView>> buildings_;  // the city's buildings for sale, found with the senders
  std::vector<hx::Ref<AirportView>> airports_;    // every city's, found with the buildings
  hx::Ref<BuildingView> building_;                // the building being bought
  bool unlockPressed_ = false;                    // the building's Unlock was pressed
  int purchases_ = 0;
  std::string flyingTo_;           // the city whose slot was tapped; empty when none
  double airportPopupSince_ = -1;  // when the airport's popup was first seen on show
  int flights_ = 0;
  int purchasesOnLanding_ = 0;  // purchases_ when the bot came to the city it plays in
  double shopAskedAt_ = -1;     // when the shop button was tapped, until the shop shows
  bool rentPressed_ = false;    // the shop's rent button was tapped; counted once the boost runs
  int rents_ = 0;

  int deliveries_ = 0;
  Goal goal_ = Goal::None;
  hx::Ref<SenderView> sender_;  // the sender being walked to
  double waitUntil_ = 0;        // a pickup in flight, or a back-off, lasts until then
  double lastDelivery_ = -100;
  double nearSenderSince_ = -1;

  // The finger: down at base_, last put at knob_.
  bool down_ = false;
  bool based_ = false;  // the stick's base has appeared
  hx::Vec2 base_{0, 0};
  hx::Vec2 knob_{0, 0};
  int untaken_ = 0;  // steps the finger has been down without the stick taking it

  WalkGrid walkGrid_;  // of walkCity_, read through walkBounds_ (the courier's)
  std::string walkCity_;
  hx::Ref<CityBounds> walkBounds_;
};

}  // namespace hexpress
