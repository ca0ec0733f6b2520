// PopupWindowController: the one place popups are made. Ordinary popups are opened by the
// window ID their template's PopupWindowBase carries ("airport_popup", "shop_popup",
// "cheat_popup"), the building-locked popup from a template of its own; every popup is made
// as a child of this controller's object, which the scene puts inside the popup canvas.
// There is no stack: popups opened by ID each live their own life.
//
// While a popup opened by ID is open, the blocker (a full-screen, dimmed element behind the
// popups) is on show: a press anywhere outside the popup lands on it and goes no further, so
// a drag on the shop or beside it never also steers the courier. Tapping it does nothing;
// each popup closes by its own close button. The building-locked popup has no blocker: it is
// part of walking, and walking out of the building closes it. Of building-locked popups
// at most one is open at a time, the one for the building the courier walked into last.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/Configs.h"
#include "game/core/ModelRef.h"
#include "game/core/PopupWindowOpener.h"
#include "game/ui/PopupWindowBase.h"

namespace hexpress {

class BuildingLockedPopupWindow;

class PopupWindowController : public PopupWindowOpener {
  HX_TYPE(PopupWindowController, PopupWindowOpener)

 public:
  const PopupWindowConfig* popupWindowConfig = nullptr;
  hx::Ref<PopupWindowBase> activePopup;  // the popup opened by ID last

  // Opens the first template of windowPrefabs whose popup has window ID `id`.
  void ShowWindow(const std::string& id) override;
  // The same, handing back the new popup so its opener can give it what it shows (nullptr
  // when no template carries the ID). The popup shows on its next frame.
  PopupWindowBase* OpenWindow(const std::string& id);
  // Opens the purchase popup for `model`'s building; an open one for another building slides
  // away first, and one already open for the same building stays the only one.
  void ShowBuildingLockedPopup(ModelRef<BuildingModel> model) override;
  // Slides the building-locked popup away, if one is open.
  void HideBuildingLockedPopup() override;
  void Notification() {}

  // The building-locked popup opened last, while it exists.
  BuildingLockedPopupWindow* GetActiveBuildingPopup() const;

  // Whether a popup opened by ID is open (showing, open or hiding), which the blocker follows.
  bool AnyWindowOpen() const;
  hx::GameObject* GetBlocker() const { return blocker.Get(); }
  // Shows or hides the blocker as the open popups say (each frame, and as a popup goes).
  void FollowOpenWindows();

  void Start() override;
  void Update() override;

  static void Describe(auto& t) {
    t.Field("popupWindowConfig", &PopupWindowController::popupWindowConfig);
    t.Field("blocker", &PopupWindowController::blocker);
  }

 private:
  hx::Ref<hx::GameObject> blocker;
  hx::Ref<hx::GameObject> _activeBuildingPopup;
};

// Registers the popup framework and the building-locked popup for scene data.
void RegisterPopupTypes();

}  // namespace hexpress
