// CallUpEnemies: through the game view, as pickups do.
#include "game/bot/BenchEnemies.h"

#include "engine/core/Api.h"
#include "engine/core/Log.h"
#include "game/core/ApplicationContext.h"
#include "game/units/EnemyView.h"

namespace hexpress {

namespace {

// Returns 0 in every case, so a failed check can report its cause and leave CallUpEnemies in one
// statement.
int Fail(const char* cause, std::string& lastCause) {
  if (lastCause != cause) hx::LogError(std::string("CallUpEnemies: ") + cause);
  lastCause = cause;
  return 0;
}

}  // namespace

int CallUpEnemies(int count, std::string& lastCause) {
  auto* ctx = ApplicationContext::In(hx::ActiveScene());
  GameView* view = ctx ? ctx->view.Get() : nullptr;
  GlobalConfigs* configs = ctx ? ctx->globalConfigs.Get() : nullptr;
  if (!view) return Fail("the scene has no game view.", lastCause);
  if (!configs || configs->parcelConfigs.empty()) return Fail("the scene has no parcel kinds.", lastCause);
  int made = 0;
  const size_t kinds = configs->parcelConfigs.size();
  // With 3 kinds and a count of 5 the indexes run 0, 1, 2, 0, 1. The empty check above keeps the
  // modulus from dividing by zero.
  for (int i = 0; i < count; ++i)
    if (view->CreateEnemyView(configs->parcelConfigs[static_cast<size_t>(i) % kinds])) ++made;
  // A count of zero or less skips the loop and ends here too.
  if (made == 0) return Fail("no enemy could be made.", lastCause);
  // Even a partial success forgets the cause, so the same failure later is logged again.
  lastCause.clear();
  return made;
}

}  // namespace hexpress
