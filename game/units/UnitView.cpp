// UnitView: set-up, skins, parcels, the throw, the pulse and the radar icon.
#include "game/units/UnitView.h"

#include <charconv>
#include <limits>

#include "engine/core/Api.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "game/core/ApplicationContext.h"
#include "game/economy/TextFormats.h"
#include "game/units/HudRadarIcon.h"
#include "game/units/ParcelController.h"

namespace hexpress {

// Builds a unit's body from its UnitModel and keeps it in step. SetModel adds the physics body,
// subscribes to the model and builds the skin; afterwards a changed record rebuilds the skin, a
// health write is logged and a death destroys the whole object. The attachment nodes and body
// animation belong to the skin, so they are looked up again after each rebuild, and showing or
// throwing a parcel relies on that lookup.
void UnitView::OnCanAttack() { ON_CAN_ATTACK.Raise(); }

void UnitView::OnDied(UnitModel& /*unitModel*/) { hx::Destroy(&gameObject()); }

void UnitView::SetModel(const UnitModel& _model) {
  if (&_model != &model) model = _model;
  AddCollider();
  AddRigidBody();
  Subscribe();
  // Copying a model sets its record without raising ON_CONFIG_CHANGE, so the first skin needs this
  // direct call. GetSkinSettings must come after it, since it reads the new skin.
  UpdateSkin(model);
  GetSkinSettings();
  GetWeaponNode();
  GetVehicleNode();
}

void UnitView::Subscribe() {
  Listen(model.ON_CONFIG_CHANGE, &UnitView::OnConfigChange);
  Listen(model.ON_HEALTH_CHANGE, &UnitView::OnHealthChange);
  Listen(model.ON_DIED, &UnitView::OnDied);
}

void UnitView::OnConfigChange(UnitModel& /*_model*/) {
  UpdateSkin(model);
  GetSkinSettings();
  GetWeaponNode();
  GetVehicleNode();
}

void UnitView::OnHealthChange(UnitModel& unitModel) {
  // The platform's default text of a float: the shortest form that reads back the same.
  char text[32];
  // to_chars writes no terminator, so the string is cut at the returned end: 0.5 gives "0.5".
  auto end = std::to_chars(text, text + sizeof text, unitModel.GetHealth()).ptr;
  hx::Log("UnitView. OnHealthChange. Health: " + std::string(text, end));
}

void UnitView::UpdateSkin(UnitModel& _model) {
  const UnitConfig* config = _model.Config();
  if (!config) return;
  hx::Log("UnitView. UpdateView: " + config->ID);
  // The angles are saved before the old skin goes, so a SetRotation override can give them to the
  // new one; a first skin finds the initial 0, 180, 0.
  if (hx::GameObject* old = skinUnit.Get()) {
    CacheRotation();
    hx::Destroy(old);
  }
  skinUnit = hx::Instantiate(config->skin, &transform(), false);
  if (!skinUnit) hx::LogError("UnitView. " + config->ID + " has no skin template.");
  // This hook and SetRotation run before GetSkinSettings, when unitSkinSettings and unitAnimation
  // do not yet refer to the new body, and they run even if no skin was made, so overrides should
  // work from skinUnit and test it.
  DoAnimations();
  SetRotation();
}

void UnitView::GetSkinSettings() {
  hx::GameObject* skin = skinUnit.Get();
  if (!skin) return;
  unitSkinSettings = skin->GetComponent<UnitSkinSettings>();
  // The search is by interface, which is not itself a Component; the cross-cast yields one the Ref
  // can hold, and Animation() casts it back.
  unitAnimation = dynamic_cast<hx::Component*>(skin->GetComponent<UnitAnimationControl>());
}

void UnitView::AddRigidBody() {
  auto* body = gameObject().AddComponent<hx::Rigidbody>();
  body->SetMass(1);
  body->SetDrag(std::numeric_limits<float>::infinity());
  body->SetAngularDrag(std::numeric_limits<float>::infinity());
  body->SetUseGravity(false);
  body->SetConstraints(hx::RigidbodyConstraints::FreezePositionY | hx::RigidbodyConstraints::FreezeRotation);
}

void UnitView::InstantiateUIRadarIcon() {
  HudRadarIcon icon = MakeHudRadarIcon(app(), transform(), InlineSpriteTag(parcelModel.GetSpriteID()), "UnitView");
  _uiParcelsRadar = icon.object;
  uiParcelIconSettings = icon.settings;
  if (RadarIconControl* control = icon.control())
    if (hx::GameObject* vis = control->GetGlobalVisNode()) vis->SetActive(false);
}

void UnitView::UpdateParcelSkin(const ParcelModel& _parcelModel) {
  // The old parcel goes before any test, so a model without a record or a body without a parcel
  // node leaves the hands empty.
  if (hx::GameObject* shown = skinParcel.Get()) hx::Destroy(shown);
  UnitAnimationControl* animation = Animation();
  const ParcelConfig* config = _parcelModel.Config();
  if (!config) {
    if (animation) animation->OnUnitLostParcel();
    return;
  }
  hx::Transform* node = GetParcelNode();
  if (!node) {
    hx::LogError("UnitView. " + name() + " has no parcel node to show a parcel in.");
    return;
  }
  skinParcel = hx::Instantiate(config->skin, node, false);
  if (hx::GameObject* shown = skinParcel.Get()) shown->transform().SetLocalPosition({0, 0, 0});
  if (animation) animation->OnUnitGetParcel();
}

void UnitView::FireParcel(const ParcelModel& _parcelModel, hx::Transform* _parcelDestination,
                          UnitView* _isFromReceiver) {
  const ParcelConfig* config = _parcelModel.Config();
  if (!config) return;
  // Made without a parent, so the flying copy does not move along with the thrower.
  hx::GameObject* parcel = hx::Instantiate(config->skin);
  if (!parcel) {
    hx::LogError("UnitView. Parcel " + config->ID + " has no skin template.");
    return;
  }
  hx::Transform* node = GetParcelNode();
  parcel->transform().SetPosition(node ? node->position() : transform().position());
  auto* flight = parcel->GetComponent<ParcelController>();
  if (!flight) {
    hx::LogError("UnitView. Parcel " + config->ID + " skin has no ParcelController.");
    return;
  }
  flight->FireParcel(config, _parcelDestination, _isFromReceiver);
}

hx::Transform* UnitView::GetParcelNode() const {
  UnitSkinSettings* settings = unitSkinSettings.Get();
  return settings ? settings->GetParcelNode() : nullptr;
}

void UnitView::CacheRotation() {
  if (hx::GameObject* skin = skinUnit.Get()) _cachedRotation = skin->transform().localEulerAngles();
}

void UnitView::PlayPulsAnimation() {
  hx::Tweens& tweens = hx::Tweens::Get();
  // Ends a pulse still under way, so that two tweens do not write the same scale.
  tweens.Kill(transform());
  tweens.ScaleTo(transform(), hx::Vec3(_toScale), _durationOut).SetEase(hx::Ease::InOutQuad).OnComplete([this] {
    PlayPulsAnimationOut();
  });
}

void UnitView::PlayPulsAnimationOut() {
  hx::Tweens& tweens = hx::Tweens::Get();
  tweens.Kill(transform());
  // The return aims at scale 1, not at the scale before the pulse, so a unit's root is expected to
  // rest at 1. A full pulse takes 0.08 + 0.26 = 0.34 s.
  tweens.ScaleTo(transform(), hx::Vec3(1), _durationIn).SetEase(hx::Ease::OutBack, _amplitude);
}

void UnitView::SetWalkingAnimation(bool value) {
  if (UnitAnimationControl* animation = Animation()) animation->SetIsWalking(value);
}

// Only a plain unit view follows its own parcel kind here; the kinds have steps of their own.
void UnitView::Start() { FollowParcelKind(); }

void UnitView::FollowParcelKind() {
  // A second listener would rebuild the parcel twice for each change, so repeated calls are
  // ignored. The kind already set is not shown by this call.
  if (_followsParcelKind) return;
  _followsParcelKind = true;
  Listen(parcelModel.ON_CONFIG_CHANGE, [this](ParcelModel& m) { UpdateParcelSkin(m); });
}

}  // namespace hexpress
