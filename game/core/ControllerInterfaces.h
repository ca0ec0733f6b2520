// What the game controller asks of controllers that other folders build: showing the
// tutorial layer and launching flying currency pieces (the popup controller has a type of its
// own, PopupWindowOpener). The
// controller holds those components as plain component references and calls them through
// these interfaces, so the core neither waits for nor links against them; a reference that
// is empty, or to a component without the interface, makes the call do nothing.
//
// For the engineers who build them: TutorialController derives from TutorialCanvasSwitch, and EffectController (on the
// game controller's own object) from CurrencyEffectLauncher, each besides hx::Component.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace hexpress {

class CurrencyConfig;

class TutorialCanvasSwitch {
 public:
  virtual ~TutorialCanvasSwitch() = default;
  virtual void TutorialCanvasVisibility(bool visible) = 0;
};

// The ground's texture swap (GroundController): the cheat panel's change-ground button calls
// it through GameController::groundController.
class GroundTextureSwitch {
 public:
  virtual ~GroundTextureSwitch() = default;
  virtual void ChangeTexture() = 0;
};

class CurrencyEffectLauncher {
 public:
  virtual ~CurrencyEffectLauncher() = default;
  // The routine that creates `pieces` flying pieces of `config` at `position`, heading for
  // `objectToLookAt`; started on the launcher's own component.
  virtual hx::Routine CoroutineInstantiateEffect(const CurrencyConfig* config, int32_t pieces, hx::Vec3 position,
                                                 hx::Ref<hx::Transform> objectToLookAt) = 0;
  // Appends the pieces of runs still under way that have not been launched yet, by currency,
  // and launches none of them afterwards: the scene is going and they are credited instead.
  using Unlaunched = std::vector<std::pair<const CurrencyConfig*, int32_t>>;
  virtual void TakeUnlaunchedPieces(Unlaunched& /*out*/) {}
};

}  // namespace hexpress
