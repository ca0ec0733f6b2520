// UnitView: the scene side of every person in the city. It shows a UnitModel: builds the
// body ("skin") from the record's template, finds the body's attachment nodes, shows a
// parcel in the hands, gives the unit its physics body, pulses, throws parcels, creates the
// unit's off-screen radar icon and reacts to the model's death. The kinds of unit (courier,
// sender, receiver, policeman, enemy, shop courier) derive from it and override the
// virtual steps below, which are declared in the order the kinds rely on.
//
// The models are held by value: a unit placed in the scene gets its model and parcel kind
// from the scene data; a unit made in code is handed a model with SetModel, which takes
// over the given model's record and health.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/core/GameElement.h"
#include "game/core/ParcelModel.h"
#include "game/units/UnitModel.h"
#include "game/units/UnitPartners.h"
#include "game/units/UnitSkinSettings.h"

namespace hexpress {

class UnitView : public GameElement {
  HX_TYPE(UnitView, GameElement)

 public:
  hx::Event<> ON_CAN_ATTACK;  // the weapon listens to it

  ParcelModel parcelModel;             // the kind this unit holds, hands out or waits for
  hx::Ref<hx::GameObject> skinUnit;    // the current body, a child of this object
  hx::Ref<hx::GameObject> skinParcel;  // the parcel shown in the body's parcel node
  hx::Ref<UnitSkinSettings> unitSkinSettings;
  hx::Ref<hx::Component> unitAnimation;  // the skin's body animation (UnitAnimationControl)

  // The virtual steps, in their slot order.
  virtual void OnCanAttack();
  virtual void OnDied(UnitModel& unitModel);
  virtual void UpdateSkin(UnitModel& _model);
  virtual void SetRotation() {}
  virtual void DoAnimations() {}
  virtual void GetSkinSettings();
  virtual hx::Transform* GetWeaponNode() { return nullptr; }
  virtual hx::Transform* GetVehicleNode() { return nullptr; }
  virtual void AddRigidBody();
  virtual void AddCollider() {}
  virtual void InstantiateUIRadarIcon();
  virtual void SetAttacking(bool /*value*/) {}

  // Takes over `_model`'s record and health, then builds the unit: collider, physics body,
  // model subscriptions, skin, nodes.
  void SetModel(const UnitModel& _model);
  void Subscribe();
  void OnConfigChange(UnitModel& _model);
  void OnHealthChange(UnitModel& unitModel);
  // Shows the given kind's parcel in the parcel node, or empties it for a model without a
  // record. The model need not be this view's own.
  void UpdateParcelSkin(const ParcelModel& _parcelModel);
  // Throws a copy of the given kind's parcel from this unit's parcel node to the
  // destination; `_isFromReceiver` is the receiver of a delivery, or empty.
  void FireParcel(const ParcelModel& _parcelModel, hx::Transform* _parcelDestination, UnitView* _isFromReceiver);
  hx::Transform* GetParcelNode() const;
  const UnitConfig* GetConfig() const { return model.Config(); }
  void CacheRotation();
  hx::Vec3 GetCacheRotation() const { return _cachedRotation; }
  void PlayPulsAnimation();
  void PlayPulsAnimationOut();
  void SetWalkingAnimation(bool value);
  // The body animation's interface, or nullptr while the skin has none.
  UnitAnimationControl* Animation() const { return Partner<UnitAnimationControl>(unitAnimation.Get()); }
  hx::GameObject* GetUIParcelIcon() const { return _uiParcelsRadar.Get(); }
  RadarIconControl* RadarIcon() const { return Partner<RadarIconControl>(uiParcelIconSettings.Get()); }

  void Start() override;

  static void Describe(auto& t) {
    t.Field("model", &UnitView::model);
    t.Field("parcelModel", &UnitView::parcelModel);
  }

 protected:
  // Every change of this unit's parcel kind shows in its hands from now on.
  void FollowParcelKind();

  hx::Ref<hx::GameObject> _uiParcelsRadar;      // this unit's radar icon, if one was made
  hx::Ref<hx::Component> uiParcelIconSettings;  // its settings (RadarIconControl)
  hx::Vec3 _cachedRotation{0, 180, 0};          // local angles of the last skin replaced
  float _toScale = 0.8f;                        // bottom of the pulse
  float _amplitude = 10;                        // overshoot of the pulse's return
  float _durationOut = 0.08f;
  float _durationIn = 0.26f;

 private:
  bool _followsParcelKind = false;

 public:
  // Scene data for units placed in the scene. Declared last: what a kind's every frame reads
  // of it (death, record) ends the model, so it shares a cache line with the fields the
  // kind declares first (an enemy's target).
  UnitModel model;
};

}  // namespace hexpress
