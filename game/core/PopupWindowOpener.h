// PopupWindowOpener: the popup controller as the rest of the game sees it. The controller
// itself (PopupWindowController) lives with the popups in game/ui, which come after the core
// and the city; the game controller holds it through this type, and buildings reach it
// through the game controller, so neither includes the popups. A scene reference to a
// component of another type is refused by the loader like any mistyped reference.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "game/core/ModelRef.h"

namespace hexpress {

class BuildingModel;

class PopupWindowOpener : public hx::Component {
  HX_TYPE(PopupWindowOpener, hx::Component)

 public:
  // Opens the first popup template whose window ID is `id`; nothing when none is.
  virtual void ShowWindow(const std::string& id) = 0;
  // Opens the purchase popup for a locked building; the model is held by the building's view.
  virtual void ShowBuildingLockedPopup(ModelRef<BuildingModel> model) = 0;
  // Slides away the purchase popup opened last, if it is still there.
  virtual void HideBuildingLockedPopup() = 0;
};

}  // namespace hexpress
