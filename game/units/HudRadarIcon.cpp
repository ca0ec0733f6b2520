// Making a HUD radar icon from the HUD's template.
#include "game/units/HudRadarIcon.h"

#include "engine/core/Api.h"
#include "engine/core/Log.h"
#include "game/core/ApplicationContext.h"

namespace hexpress {

// What comes back tells the caller how far this got: both refs empty when nothing was made, the
// object alone when its control was not found, both set when the icon is aimed and labelled.
HudRadarIcon MakeHudRadarIcon(ApplicationContext* ctx, hx::Transform& target, const std::string& iconText,
                              const char* owner) {
  HudRadarIcon made;
  GameView* view = ctx ? ctx->view.Get() : nullptr;
  GameHud* hud = view ? view->gameHud.Get() : nullptr;
  if (!hud || !hud->uiRadarIcon || !hud->canvasParcelsRadar) return made;
  made.object = hx::Instantiate(hud->uiRadarIcon, &hud->canvasParcelsRadar->transform(), false);
  if (!made.object) return made;
  // Kept as a plain component; control() casts it back, and gives null here when the template has
  // none.
  made.settings = dynamic_cast<hx::Component*>(made.object->GetComponent<RadarIconControl>());
  RadarIconControl* icon = made.control();
  if (!icon) {
    hx::LogError(std::string(owner) + ". The radar icon template has no icon settings.");
    return made;
  }
  icon->SetTarget(&target);
  icon->SetIconText(iconText);
  return made;
}

}  // namespace hexpress
