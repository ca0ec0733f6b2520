// CallUpEnemies: through the game view, as pickups do.
#include "game/bot/BenchEnemies.h"

#include "engine/core/Api.h"
#include "engine/core/Log.h"
#include "game/core/ApplicationContext.h"
#include "game/units/EnemyView.h"

namespace hexpress {

int CallUpEnemies(int count) {
  auto* ctx = hx::FindObjectOfType<ApplicationContext>();
  GameView* view = ctx ? ctx->view.Get() : nullptr;
  GlobalConfigs* configs = ctx ? ctx->globalConfigs.Get() : nullptr;
  if (!view || !configs || configs->parcelConfigs.empty()) {
    hx::LogError("CallUpEnemies: the scene has no game view or no parcel kinds.");
    return 0;
  }
  int made = 0;
  const size_t kinds = configs->parcelConfigs.size();
  for (int i = 0; i < count; ++i)
    if (view->CreateEnemyView(configs->parcelConfigs[static_cast<size_t>(i) % kinds])) ++made;
  return made;
}

}  // namespace hexpress
