// The bot's policy: what it does next, in the order a player would weigh it. Every step the
// rules below are tried from the top, and the first that applies decides. A rule looks only
// at what a player can see (the city, the HUD, a popup on show) and acts only as a player
// can: it walks with the stick (move.WalkTo), stands still (move.Stand), or presses a
// button on show with the second finger (hand().Press("Name"): a tap through the input
// system, refused while the button does not take clicks).
//
// Teaching the bot a new part of the game (a purchase, a rent, a city change) is one more
// rule: a method declared with the others in Bot.h, called below at the place a player
// would give it, doing its thing only when a player could (the money is there, the popup
// is open, the button is interactable). A rule that presses a button and keeps walking
// presses and returns false, so the rules below still choose the walk.
#include "engine/core/Api.h"
#include "engine/core/Time.h"
#include "game/bot/Bot.h"
#include "game/units/PlayerView.h"
#include "game/units/ReceiverView.h"
#include "game/units/SenderView.h"

namespace hexpress {

namespace {
constexpr float kPieceReach = 7;       // how far off the path the bot goes for a coin
constexpr double kPieceWindow = 6;     // seconds after a delivery the bot looks for coins
constexpr float kPickupNear = 3;       // the parcel left the sender for the courier
constexpr double kPickupWait = 1.0;    // a thrown parcel lands within this
constexpr float kInsideSender = 1.2f;  // standing in the sender: no new contact can come
constexpr double kInsideTooLong = 0.4;
constexpr double kBackOffTime = 0.5;
}  // namespace

void Bot::Decide(Move& move) {
  if (StepOutOfSender(move)) return;  // finishing a step back, so the sender can be touched again
  if (CollectPieces(move)) return;    // coins and gems of the last delivery lying near
  if (Deliver(move)) return;          // carrying: the nearest receiver of the kind
  if (AwaitParcel(move)) return;      // a parcel is flying over from the sender
  if (Travel(move)) return;           // two shops bought here: fly on to the next city
  if (BuyBuilding(move)) return;      // empty-handed with the price of a building: buy it
  if (RentCourier(move)) return;      // empty-handed with the gems for a rent: a faster courier
  if (FetchParcel(move)) return;      // empty-handed: the nearest sender with a parcel
  move.Stand();
}

bool Bot::StepOutOfSender(Move& move) {
  if (goal_ != Goal::BackOff) return false;
  const hx::Vec3 at = courier_->transform().position();
  if (SenderView* from = sender_.Get(); from && hx::Time::Since() < waitUntil_)
    return move.WalkTo(at + (at - from->transform().position()));
  goal_ = Goal::None;
  return false;
}

bool Bot::CollectPieces(Move& move) {
  if (hx::Time::Since() - lastDelivery_ >= kPieceWindow) return false;
  hx::GameObject* piece = NearestPiece(courier_->transform().position(), kPieceReach);
  if (!piece) return false;
  goal_ = Goal::Piece;
  return move.WalkTo(piece->transform().position());
}

bool Bot::Deliver(Move& move) {
  if (!courier_->PlayerHasParcel()) return false;
  ReceiverView* receiver = NearestReceiver(courier_->transform().position());
  if (!receiver) return move.Stand();  // no one takes this kind: nothing a player could do
  goal_ = Goal::Receiver;
  return move.WalkTo(receiver->transform().position());
}

bool Bot::AwaitParcel(Move& move) {
  const double now = hx::Time::Since();
  const hx::Vec3 at = courier_->transform().position();
  // The sender just emptied its node for the courier standing at it: the parcel is in the air.
  if (SenderView* previous = sender_.Get(); goal_ == Goal::Sender && previous && !previous->HasWaitingParcel() &&
                                            hx::math::Distance(at, previous->transform().position()) < kPickupNear) {
    goal_ = Goal::Wait;
    waitUntil_ = now + kPickupWait;
  }
  return goal_ == Goal::Wait && now < waitUntil_ && move.Stand();
}

bool Bot::FetchParcel(Move& move) {
  const double now = hx::Time::Since();
  const hx::Vec3 at = courier_->transform().position();
  SenderView* sender = NearestWaitingSender(at);
  if (!sender) return false;
  if (sender != sender_.Get()) nearSenderSince_ = -1;
  sender_ = sender;
  goal_ = Goal::Sender;
  const hx::Vec3 to = sender->transform().position();
  // Standing inside a sender whose parcel came back: step out, so the next step in touches it.
  if (hx::math::Distance(at, to) < kInsideSender) {
    if (nearSenderSince_ < 0) nearSenderSince_ = now;
    if (now - nearSenderSince_ > kInsideTooLong) {
      goal_ = Goal::BackOff;
      waitUntil_ = now + kBackOffTime;
      nearSenderSince_ = -1;
    }
  } else {
    nearSenderSince_ = -1;
  }
  return move.WalkTo(to);
}

}  // namespace hexpress
