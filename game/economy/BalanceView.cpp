// BalanceView: subscriptions to the three amounts, the counting routine and the texts.
#include "game/economy/BalanceView.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/core/ApplicationContext.h"
#include "game/core/BalanceModel.h"
#include "game/core/PulseAnimation.h"
#include "game/economy/TextFormats.h"

namespace hexpress {
namespace {
constexpr float kCountSeconds = 0.25f;

// The label and its animation are both optional; without either, nothing happens.
void Pulse(hx::Label* label) {
  if (!label) return;
  if (auto* animation = label->GetComponent<PulseAnimation>()) animation->PlayPulsAnimation();
}

// Truncation of a non-negative float toward zero, kept inside the 64-bit range (the float
// nearest the largest amount is 2^64 itself, one past it).
uint64_t ToAmount(float v) {
  constexpr float kLimit = 18446744073709551616.0f;
  // Written as a negated comparison so that NaN also ends up as 0.
  if (!(v > 0.0f)) return 0;
  // Converting a float beyond the integer's range is undefined behaviour, so the limit is tested
  // before the cast.
  if (v >= kLimit) return UINT64_MAX;
  return static_cast<uint64_t>(v);
}
}  // namespace

BalanceModel* BalanceView::GetBalanceModel() const {
  ApplicationContext* ctx = app();
  GameModel* model = ctx ? ctx->model.Get() : nullptr;
  return model ? &model->balanceModel : nullptr;
}

void BalanceView::Awake() {
  ApplicationContext* ctx = app();
  GameModel* model = ctx ? ctx->model.Get() : nullptr;
  if (!model) return;
  Listen(model->balanceModel.cashModel.ON_AMOUNT_CHANGE, &BalanceView::OnCashChange);
  Listen(model->balanceModel.gemModel.ON_AMOUNT_CHANGE, &BalanceView::OnGemChange);
  Listen(model->balanceModel.parcelsModel.ON_AMOUNT_CHANGE, &BalanceView::OnParcelsDeliveredChange);
}

void BalanceView::Start() {
  BalanceModel* balance = GetBalanceModel();
  if (!balance) return;
  // The starting amounts are written directly, without counting up; CountTo runs only for changes
  // announced later.
  SetText(_cashText, _cashIconText, balance->cashModel.Amount());
  SetText(_gemText, _gemIconText, balance->gemModel.Amount());
  SetText(_parcelsDeliveredText, _parcelsDeliveredIconText, balance->parcelsModel.Amount());
  SetIcon(_cashIconText, balance->cashModel.GetSpriteID());
  SetIcon(_gemIconText, balance->gemModel.GetSpriteID());
  SetIcon(_parcelsDeliveredIconText, balance->parcelsModel.GetSpriteID());
}

void BalanceView::OnCashChange(uint64_t prevValue, uint64_t newValue) {
  StartRoutine(CountTo(_cashText, _cashIconText, prevValue, newValue));
}

void BalanceView::OnGemChange(uint64_t prevValue, uint64_t newValue) {
  StartRoutine(CountTo(_gemText, _gemIconText, prevValue, newValue));
}

void BalanceView::OnParcelsDeliveredChange(uint64_t prevValue, uint64_t newValue) {
  StartRoutine(CountTo(_parcelsDeliveredText, _parcelsDeliveredIconText, prevValue, newValue));
}

// Either label may be null. Both are asked to pulse at every call, so a running count asks again
// at each step.
void BalanceView::SetText(hx::Label* text, hx::Label* icon, uint64_t value) {
  if (text) text->text = UlongToString(value, "");
  Pulse(text);
  Pulse(icon);
}

// The icon is an inline sprite tag in a label's text, which is why the icon fields are labels and
// not images.
void BalanceView::SetIcon(hx::Label* text, int32_t id) {
  if (text) text->text = InlineSpriteTag(id);
}

// Takes the labels as references held by value, since the routine outlives the call that starts it
// and a label may be destroyed between frames; SetText then skips it.
hx::Routine BalanceView::CountTo(hx::Ref<hx::Label> text, hx::Ref<hx::Label> iconText, uint64_t prevValue,
                                 uint64_t newValue) {
  const uint64_t start = prevValue;
  const float duration = kCountSeconds;
  float elapsed = 0;
  // Interpolates in floats so that a falling amount works too; the unsigned difference would wrap.
  const float from = static_cast<float>(start);
  const float to = static_cast<float>(newValue);
  for (;;) {
    const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
    // Halfway through, at 0.125 of 0.25 seconds, t is 0.5 and a change from 100 to 200 shows 150.
    SetText(text, iconText, ToAmount(from + (to - from) * t));
    co_await hx::NextFrame();
    elapsed += hx::Time::DeltaTime();
    if (elapsed >= duration) break;
  }
  // Writes the exact integer last, because a float cannot hold every large amount: 16777217 would
  // show as 16777216.
  SetText(text, iconText, newValue);
}

}  // namespace hexpress
