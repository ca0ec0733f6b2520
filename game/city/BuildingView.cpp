// BuildingView: skins by state and tutorial, the walk-in squash and popup, the unlock swap.
#include "game/city/BuildingView.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/city/DoAnimations.h"
#include "game/core/ApplicationContext.h"
#include "game/units/Tags.h"

namespace hexpress {

// Null both for a missing skin and for a skin without the component, so callers need only one
// test.
DoAnimations* BuildingView::AnimationsOf(hx::GameObject* skinObject) {
  return skinObject ? skinObject->GetComponent<DoAnimations>() : nullptr;
}

GameController* BuildingView::Controller() const {
  ApplicationContext* ctx = app();
  return ctx ? ctx->controller.Get() : nullptr;
}

// The listeners go on before the first SetBuilding, so later tutorial changes and the purchase
// reach this view. Both calls below are virtual: for an airport, SetBuilding also makes the radar
// icon.
void BuildingView::Start() {
  Listen(model.ON_BECKOME_UNLOCKED, &BuildingView::OnBeckomeUnlocked);
  if (GameController* controller = Controller())
    Listen(controller->ON_TUTORIAL_CHANGED, &BuildingView::OnTutorialChanged);
  AddRigidBody();
  SetBuilding();
}

void BuildingView::AddRigidBody() {
  // A body already on the object keeps its own settings.
  if (GetComponent<hx::Rigidbody>()) return;
  auto* body = gameObject().AddComponent<hx::Rigidbody>();
  body->SetMass(50);
  body->SetDrag(std::numeric_limits<float>::infinity());
  body->SetAngularDrag(std::numeric_limits<float>::infinity());
  body->SetUseGravity(false);
  body->SetIsKinematic(true);
}

void BuildingView::OnTutorialChanged(bool /*isTutorial*/) { SetBuilding(); }

// Runs at start and again on each tutorial change. The tutorial hides both skins; a missing record
// leaves them as they were; otherwise one is active and the other hidden, by the stored state.
void BuildingView::SetBuilding() {
  GameController* controller = Controller();
  if (controller && controller->IsTutorial()) {
    if (skin) skin->SetActive(false);
    if (skinLocked) skinLocked->SetActive(false);
    return;
  }
  if (!model.Config()) {
    hx::LogError("BuildingView. " + name() + " Has No Config.");
    return;
  }
  const bool available = model.GetIsAvailable();
  if (hx::GameObject* shown = skin.Get()) {
    shown->SetActive(available);
    // The pop runs from the flattened scale to the resting one, so the skin ends at full size.
    if (DoAnimations* pop = AnimationsOf(shown)) pop->DoScaleOutAnimation();
  }
  if (hx::GameObject* site = skinLocked.Get()) {
    site->SetActive(!available);
    if (DoAnimations* pop = AnimationsOf(site)) pop->DoScaleOutAnimation();
  }
}

void BuildingView::OnTriggerEnter(hx::Collider& other) {
  if (!other.CompareTag(tags::kPlayer)) return;
  // Set ahead of the tutorial check, so IsPlayerInside holds true even when the entry itself is
  // ignored.
  _playerInside = true;
  // While the tutorial runs the buildings are hidden: nothing to walk into.
  if (GameController* controller = Controller(); controller && controller->IsTutorial()) return;
  OnPlayerEnterBuilding();
  hx::Log("enter");
}

// Neither the tutorial nor the building's state is checked here: leaving a bought building asks
// for the popup to hide too.
void BuildingView::OnTriggerExit(hx::Collider& other) {
  if (!other.CompareTag(tags::kPlayer)) return;
  _playerInside = false;
  ApplicationContext* ctx = app();
  GameController* controller = ctx ? ctx->controller.Get() : nullptr;
  if (PopupWindowOpener* popups = controller ? controller->popupWindowController.Get() : nullptr)
    popups->HideBuildingLockedPopup();
}

void BuildingView::OnPlayerEnterBuilding() {
  if (!model.Config()) return;  // reported when the skins were set
  if (model.GetIsAvailable()) return;
  // A second walk-in while the squash runs changes nothing: one squash, one popup.
  if (_squashPending) return;
  DoAnimations* squash = AnimationsOf(skinLocked.Get());
  if (!squash) {
    FirePopup();  // no site to squash: the popup opens at once
    return;
  }
  // The popup waits for the squash, 0.1 s by default. Its end event leads to
  // DoScaleOutWhenBuildingLocked, which decides whether the popup still opens.
  squash->DoScaleInAnimation();
  _lockedListen = Listen(squash->ON_SCALE_IN_ANIMATION_FINISHED, &BuildingView::DoScaleOutWhenBuildingLocked);
  _lockedSquash = squash;
  _squashPending = true;
}

void BuildingView::DoScaleOutWhenBuildingLocked() {
  DoAnimations* squash = _lockedSquash.Get();
  // The listener serves one entry only. The unlock squash raises the same event on the same site,
  // and a listener left on would run this handler then as well.
  StopListening(_lockedListen);
  _lockedListen = 0;
  _squashPending = false;
  // A site switched off in the meantime is not sprung back.
  if (squash && squash->gameObject().activeSelf()) squash->DoScaleOutAnimation();
  // The courier may have walked out during the squash, or the building been bought.
  if (_playerInside && !model.GetIsAvailable()) FirePopup();
}

void BuildingView::FirePopup() {
  GameController* controller = Controller();
  // The popup gets a reference to this view's own model, so a purchase made through it raises the
  // event this view listens to. The bot also recognises its target by that model's address.
  if (PopupWindowOpener* popups = controller ? controller->popupWindowController.Get() : nullptr)
    popups->ShowBuildingLockedPopup(ModelRef<BuildingModel>(this, &model));
}

// The model stores the purchase before raising this, so GetIsAvailable is already true here. With
// no visible site to squash, the skins are swapped at once.
void BuildingView::OnBeckomeUnlocked() {
  DoAnimations* squash = AnimationsOf(skinLocked.Get());
  if (!squash || !squash->gameObject().activeInHierarchy()) {
    DoScaleOutWhenBuildingUnlocked();
    return;
  }
  squash->DoScaleInAnimation();
  // A second call during the squash restarts the animation but adds no second listener, so the
  // swap still runs once.
  if (!_unlockSquash) {
    _unlockListen = Listen(squash->ON_SCALE_IN_ANIMATION_FINISHED, &BuildingView::DoScaleOutWhenBuildingUnlocked);
    _unlockSquash = squash;
  }
}

// Reached either from the squash's end or directly from OnBeckomeUnlocked; in the direct case
// there may be no listener to remove.
void BuildingView::DoScaleOutWhenBuildingUnlocked() {
  if (_unlockSquash) {
    StopListening(_unlockListen);
    _unlockListen = 0;
    _unlockSquash = nullptr;
  }
  if (hx::GameObject* site = skinLocked.Get()) site->SetActive(false);
  if (hx::GameObject* shown = skin.Get()) {
    shown->SetActive(true);
    if (DoAnimations* pop = AnimationsOf(shown)) pop->DoScaleOutAnimation();
  }
}

}  // namespace hexpress
