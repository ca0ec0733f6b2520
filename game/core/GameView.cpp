// GameView: its operations live with the units; this placeholder keeps the start-up whole.
#include "game/core/GameView.h"

namespace hexpress {

void GameView::CreatePlayerView() {}

}  // namespace hexpress
