// WeaponView: the weapon on the courier's weapon node. It shows the skin of its weapon
// record and fires volleys of short-lived bullets when the courier may attack and the
// record's rate of fire allows. It chooses no target: every volley leaves along the
// weapon's heading, one bullet from each muzzle of the skin, fanned out by a random angle
// (alternating sides), jittered sideways, each with a random size and a warm random tint.
// Bullets are independent of the weapon once fired and are gone two seconds after they
// were made (back in the scene's bullet pool, switched off, to be fired again); what a
// bullet does on its way belongs to its template.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/core/GameElement.h"
#include "game/core/WeaponModel.h"
#include "game/equipment/BulletPool.h"
#include "game/equipment/WeaponSkinSettings.h"

namespace hexpress {

class BulletPool;
class PlayerView;

class WeaponView : public GameElement {
  HX_TYPE(WeaponView, GameElement)

 public:
  static constexpr float kBulletLifetime = 2;  // seconds from a bullet's making to its end

  hx::Event<hx::Transform*> ON_WEAPON_CREATED;  // for whoever wants it; nothing raises it yet

  hx::Ref<hx::GameObject> skin;  // the current weapon skin, a child of this object
  WeaponModel model;             // the record shown and fired
  hx::Ref<WeaponSkinSettings> weaponSkinSettings;

  // Takes the given model's record, hangs the weapon exactly on the node and shows the skin.
  void SetModel(const WeaponModel& _model, hx::Transform* nodeForWeapon);
  // Makes the weapon a child of the node, keeping its world pose for now.
  void Parent(hx::Transform* nodeForWeapon);
  // Zero local position and rotation, unit scale: the weapon sits exactly on its node.
  void ResetTransform();
  // Replaces the skin with the given model's record's; nothing for a model without a record.
  void UpdateView(const WeaponModel& _model);
  void GetSkinSettings();
  // The fire gate, on every attack signal of the courier.
  void OnCanAttack();
  // One volley at the end of this frame.
  hx::Routine CoroutineShooting();

  // Seconds since the last volley (or since the weapon was made).
  float GetFireTimer() const { return _rateOfFire; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static void Describe(auto& t) {
    t.Field("skin", &WeaponView::skin);
    t.Field("model", &WeaponView::model);
  }

 private:
  PlayerView* Courier() const;
  // The scene's bullet pool, found or made on the first volley.
  BulletPool* Pool();

  float _rateOfFire = 0;
  hx::ListenId _attackListen = 0;  // the courier's attack signal, heard while enabled
  hx::Ref<BulletPool> _pool;
};

}  // namespace hexpress
