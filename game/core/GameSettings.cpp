// GameSettings: the requested frame rate.
#include "game/core/GameSettings.h"

#include "engine/core/Time.h"

namespace hexpress {

void GameSettings::Awake() { hx::Time::SetTargetFrameRate(targetFrameRate); }

}  // namespace hexpress
