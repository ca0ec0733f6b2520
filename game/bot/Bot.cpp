// Bot: finding the scene's parts, and moving the finger on the stick to where the policy
// (BotPolicy.cpp) wants to go.
#include "game/bot/Bot.h"

#include <cstdio>

#include "engine/core/Api.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "game/core/ApplicationContext.h"
#include "game/economy/EffectController.h"
#include "game/ui/PopupWindowBase.h"
#include "game/units/EnemyView.h"
#include "game/units/Joystick.h"
#include "game/units/PlayerMovement.h"
#include "game/units/PlayerView.h"
#include "game/units/ReceiverView.h"
#include "game/units/SenderView.h"
#include "game/units/Tags.h"

namespace hexpress {
namespace {
constexpr float kKnobReach = 80;   // pixels the finger pushes the knob away from the base
constexpr float kFingerSlack = 3;  // pixels the finger may be off before it moves again
constexpr int kUntakenSteps = 3;   // steps a finger on the glass may go unseen by the stick
constexpr const char* kCloseButton = "CloseButton";
}  // namespace

void BotInput::Drain(std::vector<hx::InputEvent>& out) {
  out.insert(out.end(), pending_.begin(), pending_.end());
  pending_.clear();
  hand_.Drain(out);
}

Bot::Bot() { pieces_.reserve(64); }

bool Bot::Refresh() {
  if (controller_ && courier_ && stick_) return true;
  controller_ = nullptr;
  senders_.clear();
  receivers_.clear();
  buildings_.clear();
  airports_.clear();
  Release();  // a finger left on the glass across a reload is lifted first
  goal_ = Goal::None;
  auto* ctx = ApplicationContext::In(hx::ActiveScene());
  GameController* controller = ctx ? ctx->controller.Get() : nullptr;
  GameView* view = ctx ? ctx->view.Get() : nullptr;
  PlayerView* courier = view ? view->GetPlayerView() : nullptr;
  auto* movement = courier ? courier->GetComponent<PlayerMovement>() : nullptr;
  if (!controller || !courier || !movement || !movement->joystick) return false;
  controller_ = controller;
  courier_ = courier;
  stick_ = movement->joystick;
  // Every city's, shown or not: a flight shows another city's units without a reload (the
  // searches skip those hidden). A city the load left for later joins once it is built.
  for (hx::GameObject* root : hx::ActiveScene().roots()) FindCityUnits(*root);
  partBuilt_ = hx::ActiveScene().heldPartBuilt.Connect([this](hx::GameObject& root) { FindCityUnits(root); });
  effects_ = hx::FindObjectOfType<EffectController>();
  delivered_ = controller->ON_PARCEL_DELIVERED.Connect([this](ParcelModel*, hx::Vec3) { OnDelivered(); });
  return true;
}

void Bot::FindCityUnits(const hx::GameObject& under) {
  std::vector<SenderView*> senders;
  std::vector<ReceiverView*> receivers;
  under.GetComponentsInChildren(senders, /*includeInactive=*/true);
  under.GetComponentsInChildren(receivers, /*includeInactive=*/true);
  for (SenderView* s : senders) senders_.emplace_back(s);
  for (ReceiverView* r : receivers) receivers_.emplace_back(r);
  FindBuildingsForSale(under);
}

void Bot::OnDelivered() {
  ++deliveries_;
  lastDelivery_ = hx::Time::Since();
  if (verbose)
    std::printf("BOT delivered %d; cash %llu, gems %llu\n", deliveries_, static_cast<unsigned long long>(cash()),
                static_cast<unsigned long long>(gems()));
}

uint64_t Bot::cash() const {
  auto* ctx = ApplicationContext::In(hx::ActiveScene());
  GameModel* model = ctx ? ctx->model.Get() : nullptr;
  return model ? model->balanceModel.cashModel.Amount() : 0;
}

uint64_t Bot::gems() const {
  auto* ctx = ApplicationContext::In(hx::ActiveScene());
  GameModel* model = ctx ? ctx->model.Get() : nullptr;
  return model ? model->balanceModel.gemModel.Amount() : 0;
}

int Bot::enemies() const {
  std::vector<EnemyView*> all;
  hx::FindObjectsOfType(all);
  int alive = 0;
  for (EnemyView* e : all)
    if (!e->model.GetIsDead()) ++alive;
  return alive;
}

SenderView* Bot::NearestWaitingSender(hx::Vec3 from) const {
  SenderView* best = nullptr;
  float bestDistance = 0;
  for (const auto& ref : senders_) {
    SenderView* s = ref.Get();
    if (!s || !s->HasWaitingParcel() || !s->gameObject().activeInHierarchy()) continue;
    const float d = hx::math::Distance(from, s->transform().position());
    if (!best || d < bestDistance) best = s, bestDistance = d;
  }
  return best;
}

ReceiverView* Bot::NearestReceiver(hx::Vec3 from) const {
  const ParcelConfig* carried = courier_->parcelModel.Config();
  ReceiverView* best = nullptr;
  float bestDistance = 0;
  for (const auto& ref : receivers_) {
    ReceiverView* r = ref.Get();
    if (!r || !r->Accepts(carried) || !r->gameObject().activeInHierarchy()) continue;
    const float d = hx::math::Distance(from, r->transform().position());
    if (!best || d < bestDistance) best = r, bestDistance = d;
  }
  return best;
}

hx::GameObject* Bot::NearestPiece(hx::Vec3 from, float within) {
  hx::GameObject* best = nullptr;
  float bestDistance = within;
  // The flying pieces as their launcher keeps them, in the order they were made (the order
  // of the scene's roots): a crowd of enemies among the roots is not walked.
  const EffectController* effects = effects_.Get();
  if (!effects) return nullptr;
  for (const hx::Ref<hx::GameObject>& piece : effects->Pieces()) {
    hx::GameObject* root = piece.Get();
    if (!root || !root->activeInHierarchy() || !root->CompareTag(tags::kCurrency)) continue;
    hx::Vec3 p = root->transform().position();
    const float d = hx::math::Distance(hx::Vec3(from.x, 0, from.z), hx::Vec3(p.x, 0, p.z));
    if (d < bestDistance) best = root, bestDistance = d;
  }
  return best;
}

void Bot::Step() {
  if (!Refresh()) return;
  Move move;
  Decide(move);
  if (!move.walk) {
    Release();
    return;
  }
  hx::Vec3 direction = WayTo(move.to) - courier_->transform().position();
  direction.y = 0;
  Steer(direction);
}

void Bot::Steer(hx::Vec3 direction) {
  // The stick's up is the walk's forward: read the direction in the courier's own frame,
  // the way a player reads the screen.
  const hx::Transform& frame = courier_->transform();
  hx::Vec2 push{hx::math::Dot(direction, frame.right()), hx::math::Dot(direction, frame.forward())};
  // Right on the spot: hold the finger still rather than lift and press it again.
  if (hx::math::Dot(push, push) < 1e-4f) return;
  push = hx::math::Normalize(push);
  if (down_ && based_ && !stick_->IsTouched) {
    // The stick never took this finger (it went down on a popup that has gone since): a
    // player lifts and presses again.
    if (++untaken_ > kUntakenSteps) Release();
    return;
  }
  untaken_ = 0;
  if (!down_) {
    // A finger put down on a popup would press the popup, not the stick: close it first,
    // as a player would, or wait for it to go.
    if (PopupOnShow()) {
      if (OpenPopup() && BotHand::CanPress(kCloseButton)) hand().Press(kCloseButton);
      return;
    }
    base_ = {hx::Screen::width() * 0.5f, hx::Screen::height() * 0.3f};
    input_.Push({hx::InputEvent::Kind::PointerDown, 0, base_, hx::KeyCode::None});
    down_ = true;
    based_ = false;
    knob_ = base_;
    return;
  }
  // The press went somewhere else (onto a popup's blocker as it was going): the stick never
  // took the finger, so it comes up and goes down again rather than steering nothing.
  if (based_ && stick_ && !stick_->IsTouched) {
    Release();
    return;
  }
  if (!based_) {
    // The stick's base appears where the finger first moves.
    base_ += hx::Vec2(0, 2);
    input_.Push({hx::InputEvent::Kind::PointerMove, 0, base_, hx::KeyCode::None});
    knob_ = base_;
    based_ = true;
    return;
  }
  const hx::Vec2 want = base_ + push * kKnobReach;
  if (hx::math::Distance(want, knob_) <= kFingerSlack) return;
  input_.Push({hx::InputEvent::Kind::PointerMove, 0, want, hx::KeyCode::None});
  knob_ = want;
}

void Bot::Release() {
  untaken_ = 0;
  if (!down_) return;
  input_.Push({hx::InputEvent::Kind::PointerUp, 0, knob_, hx::KeyCode::None});
  down_ = based_ = false;
}

bool Bot::PopupOnShow() const {
  hx::Component* popups = controller_ ? controller_->popupWindowController.Get() : nullptr;
  if (!popups) return false;
  for (hx::Transform* popup : popups->transform().children())
    if (popup->gameObject().activeInHierarchy()) return true;
  return false;
}

PopupWindowBase* Bot::OpenPopup() const {
  hx::Component* popups = controller_ ? controller_->popupWindowController.Get() : nullptr;
  if (!popups) return nullptr;
  for (hx::Transform* child : popups->transform().children()) {
    auto* popup = child->gameObject().GetComponent<PopupWindowBase>();
    if (popup && child->gameObject().activeInHierarchy() && !popup->IsHiding()) return popup;
  }
  return nullptr;
}

}  // namespace hexpress
