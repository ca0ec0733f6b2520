// GameSettings: the requested frame rate and the command line's cheat panel.
#include "game/core/GameSettings.h"

#include "engine/core/Time.h"

namespace hexpress {

void GameSettings::Awake() {
  hx::Time::SetTargetFrameRate(targetFrameRate);
  if (cheatPanelFromCommandLine_) showCheatPanel = true;
}

}  // namespace hexpress
