// LivingHouseView: the house's skin outside the tutorial.
#include "game/city/LivingHouseView.h"

#include "game/city/DoAnimations.h"
#include "game/core/ApplicationContext.h"

namespace hexpress {

// Switches the skin on and plays its scale animation if it has one; with no controller the house
// counts as outside the tutorial.
void LivingHouseView::SetBuilding() {
  if (GameController* controller = Controller(); controller && controller->IsTutorial()) return;
  if (hx::GameObject* shown = skin.Get()) {
    shown->SetActive(true);
    if (DoAnimations* pop = AnimationsOf(shown)) pop->DoScaleOutAnimation();
  }
}

}  // namespace hexpress
