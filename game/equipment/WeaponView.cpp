// WeaponView: attaching, the skin, the fire gate and the volley.
#include "game/equipment/WeaponView.h"

#include "engine/core/Api.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/ApplicationContext.h"
#include "game/equipment/BulletFlight.h"
#include "game/equipment/BulletPool.h"
#include "game/equipment/NodeAttachment.h"
#include "game/units/PlayerView.h"

namespace hexpress {

// Shows a weapon record on a node and turns the courier's attack signals into volleys. SetModel
// takes the record, places the object, then builds the skin, whose WeaponSkinSettings supplies the
// muzzles. Update adds up seconds in _rateOfFire; OnCanAttack compares them with the record's
// figure, resets them and starts CoroutineShooting, which draws bullets from the pool once the
// frame ends.
void WeaponView::SetModel(const WeaponModel& _model, hx::Transform* nodeForWeapon) {
  if (&_model != &model) model.SetConfig(_model.Config());
  Parent(nodeForWeapon);
  ResetTransform();
  UpdateView(model);
}

void WeaponView::Parent(hx::Transform* nodeForWeapon) { ParentToNode(transform(), nodeForWeapon); }

void WeaponView::ResetTransform() { ResetOntoNode(transform()); }

void WeaponView::UpdateView(const WeaponModel& _model) {
  const WeaponConfig* config = _model.Config();
  if (!config) return;
  hx::Log("WeaponView. UpdateView: " + config->ID);
  if (hx::GameObject* old = skin.Get()) hx::Destroy(old);
  skin = hx::Instantiate(config->skin, &transform(), false);
  if (!skin) hx::LogError("WeaponView. " + config->ID + " has no skin template.");
  GetSkinSettings();
}

void WeaponView::GetSkinSettings() {
  if (hx::GameObject* s = skin.Get()) weaponSkinSettings = s->GetComponent<WeaponSkinSettings>();
}

PlayerView* WeaponView::Courier() const {
  ApplicationContext* ctx = app();
  GameView* view = ctx ? ctx->view.Get() : nullptr;
  return view ? view->playerView.Get() : nullptr;
}

// Listening only while enabled: a weapon switched off and on again hears each signal once.
void WeaponView::OnEnable() {
  // With no courier at this moment, no signal is heard until the weapon is next enabled.
  if (PlayerView* courier = Courier()) _attackListen = Listen(courier->ON_CAN_ATTACK, &WeaponView::OnCanAttack);
}

void WeaponView::OnDisable() {
  StopListening(_attackListen);
  _attackListen = 0;
}

BulletPool* WeaponView::Pool() {
  if (!_pool) _pool = BulletPool::Of(gameObject().scene());
  return _pool.Get();
}

void WeaponView::Update() { _rateOfFire += hx::Time::DeltaTime(); }

void WeaponView::OnCanAttack() {
  PlayerView* courier = Courier();
  // A weapon without a record, or whose record names no bullet, has nothing to fire.
  const bool armed = model.Config() && model.GetBullet();
  // The timer restarts at zero, so time beyond the interval is not carried over: with a rate of
  // 0.5, a signal at 0.3 s is refused, one at 0.6 s fires, and the next volley needs another full
  // 0.5 s.
  if (armed && _rateOfFire >= model.GetRateOfFire()) {
    _rateOfFire = 0;
    if (courier) courier->SetAttacking(true);
    StartRoutine(CoroutineShooting());
  } else if (courier) {
    courier->SetAttacking(false);
  }
}

hx::Routine WeaponView::CoroutineShooting() {
  co_await hx::EndOfFrame();
  // Read after the wait, since the record or skin may have changed since the gate let the volley
  // through. Leaving here still costs the interval, as the timer is already reset.
  const WeaponConfig* config = model.Config();
  WeaponSkinSettings* settings = weaponSkinSettings.Get();
  if (!config || !config->bullet || !settings) co_return;
  // One angle is drawn per volley and its sign flips after each bullet: a draw of 4 at heading 90
  // gives 94, 86, 94. A muzzle skipped below does not flip it.
  float a = hx::Random::Range(-config->accuracyAngle, config->accuracyAngle);
  const float j = config->accuracyPositionX;
  const hx::Vec3 from = transform().position();
  const float heading = transform().eulerAngles().y;
  for (const hx::Ref<hx::Transform>& muzzle : settings->GetBulletNodes()) {
    hx::Transform* node = muzzle.Get();
    if (!node) continue;  // a muzzle destroyed with part of the skin fires nothing
    const float s = hx::Random::Range(config->bulletScaleMin, config->bulletScaleMax);
    BulletPool* pool = Pool();
    hx::GameObject* bullet = pool->Take(config->bullet, from, hx::math::Identity());
    if (!bullet) co_return;
    hx::Transform& t = bullet->transform();
    t.SetLocalScale(hx::Vec3(s));
    t.SetRotation(hx::math::FromEuler({0, heading + a, 0}));
    hx::Vec3 at = node->position();
    at.x += hx::Random::Range(-j, j);
    t.SetPosition(at);
    const float hue = hx::Random::Range(0.0f, 2.0f / 9.0f);
    const float saturation = hx::Random::Range(0.0f, 0.5f);
    const float value = hx::Random::Range(0.6f, 1.0f);
    if (auto* renderer = bullet->GetComponentInChildren<hx::MeshRenderer>())
      renderer->SetColor(hx::math::HsvToRgb(hue, saturation, value));
    // Launch gets the pool and the template along with the lifetime; a bullet without a
    // BulletFlight is destroyed after the same time instead.
    if (auto* flight = bullet->GetComponent<BulletFlight>()) flight->Launch(kBulletLifetime, pool, config->bullet);
    else hx::Destroy(bullet, kBulletLifetime);
    a = -a;
  }
}

}  // namespace hexpress
