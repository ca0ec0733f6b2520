// BoostsController: the boost timer and the courier switch.
#include "game/boosts/BoostsController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/Settings.h"
#include "game/core/ApplicationContext.h"
#include "game/core/BalanceModel.h"
#include "game/core/PlayerPrefsKeys.h"
#include "game/units/PlayerView.h"

namespace hexpress {

namespace {
// A rent adds to the time left and sets isBoostNow, which lets Update count down. Changes of the
// time pass through SetBoostTimeLeft, which announces them during a boost and ends it at zero.
// Settings keep the remainder between sessions.
constexpr float kStoreEvery = 1.0f;  // seconds between two stores of the time left
}

void BoostsController::Awake() { GetBoostTimeLeft(); }

void BoostsController::GetBoostTimeLeft() {
  SetBoostTimeLeft(hx::Settings::Get().GetFloat(PlayerPrefsKeys::boostTimeLeft, 0.0f));
}

void BoostsController::StoreTimeLeft() {
  _sinceStored = 0;
  hx::Settings::Get().SetFloat(PlayerPrefsKeys::boostTimeLeft, std::max(0.0f, _boostTimeLeft));
}

void BoostsController::SetBoostTimeLeft(float v) {
  _boostTimeLeft = v;
  if (!isBoostNow) return;
  ON_BOOST_TIME_LEFT_CHANGED.Raise(v, _totalBoostDuration);
  // The flag is cleared before EndBoost, because EndBoost raises ON_BOOST with its current value.
  if (_boostTimeLeft <= 0) {
    isBoostNow = false;
    StoreTimeLeft();
    EndBoost();
  }
}

void BoostsController::Update() {
  if (!isBoostNow) return;
  const float dt = hx::Time::DeltaTime();
  SetBoostTimeLeft(_boostTimeLeft - dt);
  _sinceStored += dt;
  // The flag is checked again because the countdown above may just have ended the boost and stored
  // 0.
  if (isBoostNow && _sinceStored >= kStoreEvery) StoreTimeLeft();
}

hx::Routine BoostsController::WaitAndstartBoost(const UnitConfig* _unitConfig) {
  ApplicationContext* ctx = app();
  const float rent = ctx && ctx->model ? ctx->model->balanceModel.equipmentRentDuration : 0.0f;
  // Unused time carries over: 20 seconds left and a rent of 60 give 80.
  SetBoostTimeLeft(std::max(0.0f, _boostTimeLeft) + rent);
  // Set before the wait, so the countdown already runs while the courier switch is pending.
  isBoostNow = true;
  // The bar's full length is the combined time, so each rent starts it full.
  _totalBoostDuration = _boostTimeLeft;
  StoreTimeLeft();
  hx::Log("BoostsController. WaitAndstartBoost " + std::to_string(_boostTimeLeft));
  co_await hx::WaitForSeconds(waitTime);
  // A boost that ran out during the wait does not leave the rented courier behind.
  if (!isBoostNow) co_return;
  ON_BOOST.Raise(isBoostNow);
  ChangePlayerConfig(_unitConfig);
}

void BoostsController::StartBoost(const UnitConfig* _unitConfig) { StartRoutine(WaitAndstartBoost(_unitConfig)); }

void BoostsController::ChangePlayerConfig(const UnitConfig* unitConfig) {
  ApplicationContext* ctx = app();
  if (!ctx || !ctx->view || !ctx->view->playerView) {
    hx::LogWarning("BoostsController: no player view to change the courier of");
    return;
  }
  ctx->view->playerView->CurrentPlayerChenged(unitConfig);
}

void BoostsController::EndBoost() {
  ON_BOOST.Raise(isBoostNow);
  ApplicationContext* ctx = app();
  ChangePlayerConfig(ctx && ctx->globalConfigs ? ctx->globalConfigs->defaultPlayerConfig : nullptr);
}

}  // namespace hexpress
