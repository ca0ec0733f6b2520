// PlayerView: contacts, taking and dropping parcels, re-dressing, nodes and death.
#include "game/units/PlayerView.h"

#include "engine/core/Api.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/core/ApplicationContext.h"
#include "game/units/PlayerMovement.h"
#include "game/units/ReceiverView.h"
#include "game/units/SenderView.h"
#include "game/units/Tags.h"

namespace hexpress {

void PlayerView::Start() {
  FollowParcelKind();
  ApplicationContext* ctx = app();
  if (GameController* controller = ctx ? ctx->controller.Get() : nullptr) {
    Listen(controller->ON_PLAYER_GET_PARCEL, &PlayerView::OnPlayerGetParcel);
    Listen(controller->ON_PLAYER_LOST_PARCEL, &PlayerView::OnPlayerLostParcel);
  }
  // PlayerMovement listens to the same event to move the courier; here it only makes the courier
  // drop what it carries.
  if (GameModel* gameModel = ctx ? ctx->model.Get() : nullptr)
    Listen(gameModel->currentCityModel.ON_CONFIG_CHANGED, &PlayerView::CurrentCityChenged);
  if (auto* movement = GetComponent<PlayerMovement>()) Listen(movement->ON_PLAYER_WALK, &UnitView::SetWalkingAnimation);
}

void PlayerView::OnTriggerEnter(hx::Collider& other) { HandleContact(other.gameObject()); }

// The tag picks the branch, and the component is then looked up separately, so an object with the
// right tag but no matching view is logged and left alone. A missing controller skips the
// announcement, not the throw.
void PlayerView::HandleContact(hx::GameObject& other) {
  ApplicationContext* ctx = app();
  GameController* controller = ctx ? ctx->controller.Get() : nullptr;

  if (other.CompareTag(tags::kCurrency)) hx::Destroy(&other);

  if (other.CompareTag(tags::kReceiver) && PlayerHasParcel()) {
    auto* receiver = other.GetComponent<ReceiverView>();
    if (!receiver) {
      // Kinds match by ID, and a receiver with no kind set is ruled out first. A courier carrying
      // another kind passes by and keeps its parcel.
      hx::LogError("PlayerView. " + other.name() + " is tagged Receiver but has no ReceiverView.");
    } else if (receiver->parcelModel.Config() && receiver->parcelModel.GetID() == parcelModel.GetID()) {
      // The throw comes before the announcement, because OnPlayerLostParcel empties parcelModel,
      // which both calls read.
      FireParcel(parcelModel, &receiver->transform(), receiver);
      if (controller) controller->OnPlayerLostParcelFireEvent(parcelModel.Config());
    }
  }

  // Tested after the delivery, so one contact never both delivers and picks up.
  if (other.CompareTag(tags::kSender) && !PlayerHasParcel()) {
    auto* sender = other.GetComponent<SenderView>();
    if (!sender) {
      hx::LogError("PlayerView. " + other.name() + " is tagged Sender but has no SenderView.");
    } else if (sender->skinParcel) {
      // Aimed at the hands; a courier without a parcel node is aimed at as a whole.
      hx::Transform* hands = GetParcelNode();
      // The null receiver marks a flight to the courier: on landing, ParcelController announces a
      // pickup instead of a delivery. Until then the courier's hands count as empty.
      sender->FireParcel(sender->parcelModel, hands ? hands : &transform(), nullptr);
      sender->UpdateParcelSkin(ParcelModel());
    }
  }
}

// Runs when the controller announces a pickup. The announced record serves only for its ID: the
// courier takes the first record in the global list with that ID, skipping null entries, and the
// pulse and carrying pose follow only on a match.
void PlayerView::OnPlayerGetParcel(const ParcelConfig* parcelConfig) {
  static const std::string kNoKind;
  const std::string& id = parcelConfig ? parcelConfig->ID : kNoKind;
  ApplicationContext* ctx = app();
  GlobalConfigs* configs = ctx ? ctx->globalConfigs.Get() : nullptr;
  if (configs) {
    for (const ParcelConfig* config : configs->parcelConfigs) {
      if (!config || config->ID != id) continue;
      parcelModel.SetConfig(config);
      PlayPulsAnimation();
      if (UnitAnimationControl* animation = Animation()) animation->SetHasParcel(true);
      break;
    }
  }
  if (!parcelModel.Config()) hx::LogError("WARNING. PARCEL " + id + " WAS NOT FOUND.");
}

// Empties the hands whatever kind was announced. PlayerHasParcel() reads this same model, so from
// here on a sender can be used again.
void PlayerView::OnPlayerLostParcel(const ParcelConfig* /*parcelConfig*/) {
  parcelModel.SetConfig(nullptr);
  if (UnitAnimationControl* animation = Animation()) animation->SetHasParcel(false);
}

// Does not clear parcelModel itself: that is left to OnPlayerLostParcel, which hears the
// controller's announcement. Without a controller the parcel therefore stays in hand.
void PlayerView::OnPlayerLostParcelFireEvent() {
  if (!PlayerHasParcel()) return;
  ApplicationContext* ctx = app();
  if (GameController* controller = ctx ? ctx->controller.Get() : nullptr)
    controller->OnPlayerLostParcelFireEvent(parcelModel.Config());
}

// The drop goes through the controller like any other loss, so its other listeners hear of it too.
void PlayerView::CurrentPlayerChenged(const UnitConfig* _newPlayerConfig) {
  model.SetConfig(_newPlayerConfig);
  OnPlayerLostParcelFireEvent();
}

void PlayerView::CurrentCityChenged(CityModel& /*_cityModel*/) { OnPlayerLostParcelFireEvent(); }

hx::Transform* PlayerView::GetBody() const {
  UnitSkinSettings* settings = unitSkinSettings.Get();
  return settings ? settings->GetBodyNode() : nullptr;
}

// More than a getter: each call with skin settings present also raises the event, so listeners are
// told again every time. The node is passed on unchecked and may be null.
hx::Transform* PlayerView::GetWeaponNode() {
  UnitSkinSettings* settings = unitSkinSettings.Get();
  if (!settings) return nullptr;
  hx::Log("UnitView. ON_WEAPON_JOINT_CREATED.");
  ON_NODE_FOR_WEAPON_CREATED.Raise(settings->GetWeaponNode());
  return settings->GetWeaponNode();
}

// Announces on every call, as GetWeaponNode() does; without skin settings nothing is raised and
// the result is null.
hx::Transform* PlayerView::GetVehicleNode() {
  UnitSkinSettings* settings = unitSkinSettings.Get();
  if (!settings) return nullptr;
  hx::Log("UnitView. ON_NODE_FOR_VEHICLE_CREATED.");
  ON_NODE_FOR_VEHICLE_CREATED.Raise(settings->GetVehicleNode());
  return settings->GetVehicleNode();
}

void PlayerView::DoAnimations() {
  if (auto* pop = GetComponent<ScaleOutAnimation>()) pop->DoScaleOutAnimation();
}

void PlayerView::SetRotation() {
  if (hx::GameObject* skin = skinUnit.Get()) skin->transform().SetLocalEulerAngles(_cachedRotation);
}

// The shared death handling runs first, and only then is the reload requested.
void PlayerView::OnDied(UnitModel& unitModel) {
  UnitView::OnDied(unitModel);
  ApplicationContext* ctx = app();
  if (GameController* controller = ctx ? ctx->controller.Get() : nullptr) controller->ReloadScene();
}

}  // namespace hexpress
