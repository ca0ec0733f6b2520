// The off-screen radar icon that a unit or a building keeps on the HUD: made from the HUD's
// icon template under its radar canvas, pointed at its owner and labelled with the owner's
// sprite. Units and the airport make theirs the same way through this one function.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/units/UnitPartners.h"

namespace hexpress {

class ApplicationContext;

struct HudRadarIcon {
  hx::Ref<hx::GameObject> object;   // the icon on the HUD; empty when none was made
  hx::Ref<hx::Component> settings;  // its RadarIconControl component; empty when it has none
  RadarIconControl* control() const { return Partner<RadarIconControl>(settings.Get()); }
};

// Makes the icon for `target` showing `iconText`. Nothing when the HUD names no icon template
// or radar canvas (a scene without them simply shows no icons). A template without icon
// settings gives the object alone and the error line "OWNER. The radar icon template has no
// icon settings.".
HudRadarIcon MakeHudRadarIcon(ApplicationContext* ctx, hx::Transform& target, const std::string& iconText,
                              const char* owner);

}  // namespace hexpress
