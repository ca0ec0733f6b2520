// The HUD records: plain holders of the scene's user-interface objects, filled by the scene
// data, for the controllers and views that drive them. They have no behaviour.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Record.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteSet.h"  // Label declares a SpriteSet field; the type must be complete

namespace hexpress {

class GameHud : public hx::Component {
  HX_TYPE(GameHud, hx::Component)

 public:
  hx::Ref<hx::GameObject> canvasParcelsRadar;    // parent of the off-screen radar icons
  hx::Ref<hx::RectTransform> topScreenElements;  // top-of-screen group, lifted on short screens
  const hx::Template* uiRadarIcon = nullptr;
  std::vector<hx::Ref<hx::GameObject>> uiToHide;  // toggled by the cheat popup
  hx::Ref<hx::Button> openShopButton;             // opens the equipment shop

  static void Describe(auto& t) {
    t.Field("canvasParcelsRadar", &GameHud::canvasParcelsRadar);
    t.Field("topScreenElements", &GameHud::topScreenElements);
    t.Field("uiRadarIcon", &GameHud::uiRadarIcon);
    t.Field("uiToHide", &GameHud::uiToHide);
    t.Field("openShopButton", &GameHud::openShopButton);
  }
};

class BoostsHud : public hx::Component {
  HX_TYPE(BoostsHud, hx::Component)

 public:
  hx::Ref<hx::GameObject> boostHolder;      // the whole boost area
  hx::Ref<hx::GameObject> boostInfoHolder;  // shown while a boost runs
  hx::Ref<hx::Label> boostTimeLeftText;
  hx::Ref<hx::Image> barBoostTimeLeft;  // its fill amount is the fraction of the boost left
  hx::Ref<hx::Image> boostIcon;

  static void Describe(auto& t) {
    t.Field("boostHolder", &BoostsHud::boostHolder);
    t.Field("boostInfoHolder", &BoostsHud::boostInfoHolder);
    t.Field("boostTimeLeftText", &BoostsHud::boostTimeLeftText);
    t.Field("barBoostTimeLeft", &BoostsHud::barBoostTimeLeft);
    t.Field("boostIcon", &BoostsHud::boostIcon);
  }
};

class TutorialHud : public hx::Component {
  HX_TYPE(TutorialHud, hx::Component)

 public:
  hx::Ref<hx::GameObject> canvasTutorial;  // the whole tutorial layer
  hx::Ref<hx::GameObject> fingerIcon;      // hidden at the first touch
  hx::Ref<hx::GameObject> note;            // follows the sender
  hx::Ref<hx::GameObject> noteB;           // shown once the courier holds its first parcel

  static void Describe(auto& t) {
    t.Field("canvasTutorial", &TutorialHud::canvasTutorial);
    t.Field("fingerIcon", &TutorialHud::fingerIcon);
    t.Field("note", &TutorialHud::note);
    t.Field("noteB", &TutorialHud::noteB);
  }
};

}  // namespace hexpress
