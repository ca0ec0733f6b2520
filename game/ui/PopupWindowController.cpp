// PopupWindowController: making popups from their templates, and hiding the building-locked
// one.
#include "game/ui/PopupWindowController.h"

#include "game/ui/CheatPopupWindow.h"

#include "engine/core/Api.h"
#include "engine/core/Log.h"
#include "engine/core/Record.h"
#include "game/city/BuildingModel.h"
#include "game/ui/AirportCitySlot.h"
#include "game/ui/AirportPopupWindow.h"
#include "game/ui/BuildingLockedPopupWindow.h"
#include "game/ui/EquipmentShopCentre.h"
#include "game/ui/EquipmentShopPopupWindow.h"

namespace hexpress {
namespace {
// Popups are made here as direct children of this object, and those children are the only record
// of what is open: AnyWindowOpen scans them and FollowOpenWindows sets the blocker from the
// answer. Both opening paths check the template's root component before instantiating, so a faulty
// template leaves a log line and no stray object. The building-locked popup is tracked by its own
// reference and left out of the scan.
const std::string& TemplateName(const hx::Template* t) {
  static const std::string kNone = "(none)";
  return t ? t->path() : kNone;
}
}  // namespace

void PopupWindowController::ShowWindow(const std::string& id) { OpenWindow(id); }

PopupWindowBase* PopupWindowController::OpenWindow(const std::string& id) {
  if (!popupWindowConfig) {
    hx::LogError("PopupWindowController. No PopupWindowConfig; cannot open \"" + id + "\".");
    return nullptr;
  }
  // The ID is read from the template's own root, so nothing is instantiated while searching. A
  // faulty entry is logged and skipped, and the first match wins. An unknown ID falls through to
  // nullptr without a log line.
  for (const hx::Template* t : popupWindowConfig->windowPrefabs) {
    hx::GameObject* root = t ? t->root() : nullptr;
    PopupWindowBase* prototype = root ? root->GetComponent<PopupWindowBase>() : nullptr;
    if (!prototype) {
      hx::LogError("PopupWindowController. Popup template " + TemplateName(t) + " has no PopupWindowBase.");
      continue;
    }
    if (prototype->GetWindowID() != id) continue;
    hx::GameObject* made = hx::Instantiate(t, &transform(), false);
    PopupWindowBase* popup = made ? made->GetComponent<PopupWindowBase>() : nullptr;
    activePopup = popup;
    // The new popup counts as open before its first frame, so the blocker is up at once instead of
    // at the next Update.
    FollowOpenWindows();
    return popup;
  }
  return nullptr;
}

void PopupWindowController::ShowBuildingLockedPopup(ModelRef<BuildingModel> model) {
  BuildingModel* building = model.Get();
  if (!building) return;
  // A popup already hiding is passed over even for the same building, so walking back in during
  // the slide-out makes a fresh one.
  if (BuildingLockedPopupWindow* open = GetActiveBuildingPopup(); open && !open->IsHiding()) {
    // The courier is still in this building's popup: one is enough.
    if (open->GetBuildingModel() == building) return;
    open->HideWindow();
  }
  const hx::Template* t = popupWindowConfig ? popupWindowConfig->buildingLockedPopupWindowPrefab : nullptr;
  hx::GameObject* root = t ? t->root() : nullptr;
  if (!root || !root->GetComponent<BuildingLockedPopupWindow>()) {
    hx::LogError("PopupWindowController. Building-locked popup template " + TemplateName(t) +
                 " is missing or has no BuildingLockedPopupWindow; no popup for " + building->GetID() + ".");
    return;
  }
  hx::GameObject* made = hx::Instantiate(t, &transform(), false);
  auto* popup = made ? made->GetComponent<BuildingLockedPopupWindow>() : nullptr;
  if (!popup) return;
  // From here the older popup is no longer tracked; it finishes its hide and destroys itself.
  _activeBuildingPopup = made;
  // Must come before the popup's first frame, when Start leads to OnShow.
  popup->SetBuildingModel(model);
  hx::Log("show");
}

void PopupWindowController::HideBuildingLockedPopup() {
  if (BuildingLockedPopupWindow* popup = GetActiveBuildingPopup()) popup->HideWindow();
}

BuildingLockedPopupWindow* PopupWindowController::GetActiveBuildingPopup() const {
  hx::GameObject* made = _activeBuildingPopup.Get();
  // A popup whose destruction is pending is as good as gone.
  if (!made || made->destroying()) return nullptr;
  return made->GetComponent<BuildingLockedPopupWindow>();
}

// Looks at direct children only. A popup in its hide animation still counts, so the blocker stays
// until the popup is being destroyed. The blocker itself, having no PopupWindowBase, is passed
// over.
bool PopupWindowController::AnyWindowOpen() const {
  for (const hx::Transform* child : transform().children()) {
    const hx::GameObject& made = child->gameObject();
    if (made.destroying()) continue;
    const PopupWindowBase* popup = made.GetComponent<PopupWindowBase>();
    if (popup && !dynamic_cast<const BuildingLockedPopupWindow*>(popup)) return true;
  }
  return false;
}

// Safe to call repeatedly, as it changes the scene only when something differs.
// OnHideAnimationComplete calls it after Destroy, so that the closing popup no longer counts.
void PopupWindowController::FollowOpenWindows() {
  hx::GameObject* b = blocker.Get();
  if (!b) return;
  const bool open = AnyWindowOpen();
  if (b->activeSelf() != open) b->SetActive(open);
  // Behind every popup, whatever order the scene gave it.
  const auto& siblings = transform().children();
  // The parent test comes first: it proves the child list is not empty before front() is read, and
  // leaves a blocker placed elsewhere in its own order.
  if (open && b->transform().parent() == &transform() && siblings.front() != &b->transform())
    b->transform().SetSiblingIndex(0);
}

// Settles the blocker from the start, whatever active state the scene gave it.
void PopupWindowController::Start() { FollowOpenWindows(); }

void PopupWindowController::Update() { FollowOpenWindows(); }

void RegisterPopupTypes() {
  hx::TypeRegistry::Register<PopupWindowController>();
  hx::TypeRegistry::Register<PopupWindowBase>();
  hx::TypeRegistry::Register<BuildingLockedPopupWindow>();
  hx::TypeRegistry::Register<AirportPopupWindow>();
  hx::TypeRegistry::Register<AirportCitySlot>();
  hx::TypeRegistry::Register<CheatPopupWindow>();
  hx::TypeRegistry::Register<EquipmentShopPopupWindow>();
  hx::TypeRegistry::Register<EquipmentShopCentre>();
}

}  // namespace hexpress
