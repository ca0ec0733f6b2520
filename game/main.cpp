// hexpress: the game's program. The engine's app runs the frames; the game brings its
// component types and its own flags: --bot lets the automatic player steer,
// --bench-enemies N calls up N enemies at start to measure the frame under a crowd, and
// --cheats allows the testers' cheat panel.
#include <string>

#include "engine/app/App.h"
#include "game/RegisterGameTypes.h"
#include "game/bot/BenchEnemies.h"
#include "game/bot/Bot.h"
#include "game/core/GameSettings.h"

namespace {
// A crowd this size already takes seconds a frame; far more only exhausts memory.
constexpr int kMaxBenchEnemies = 5000;
}  // namespace

int main(int argc, char** argv) {
  hx::App app;
  hexpress::Bot bot;
  bool botOn = false;
  int benchEnemies = 0;
  bool enemiesCalled = false;
  std::string enemiesFailure;
  bool cheats = false;
  app.AddFlag("--bot", &botOn, "Let the automatic player steer the courier (on a fresh store unless --data-dir)");
  app.AddOption("--bench-enemies", &benchEnemies, "Call up this many enemies at start (a benchmark crowd)", 0,
                kMaxBenchEnemies);
  app.AddFlag("--cheats", &cheats,
              "Allow the testers' cheat panel (three fingers held for 3 s; T and the mouse on a desktop)");
  // The bot never plays on the player's own progress, and one seed gives one run.
  app.OnParsed([&] { app.options().freshStore = botOn; });
  app.OnSetUp([&] {
    hexpress::RegisterGameTypes();
    hexpress::GameSettings::SetCheatPanelFromCommandLine(cheats);
    if (!botOn) return;
    // The bot's finger joins the run's input; a script's taps then use finger 1 beside it.
    app.AddInputSource(&bot.input());
    app.options().scriptFinger = 1;
    app.AddStat("deliveries", [&] { return std::to_string(bot.deliveries()); });
    app.AddStat("cash", [&] { return std::to_string(bot.cash()); });
    app.AddStat("gems", [&] { return std::to_string(bot.gems()); });
    app.AddStat("enemies", [&] { return std::to_string(bot.enemies()); });
    app.AddStat("purchases", [&] { return std::to_string(bot.purchases()); });
    app.AddStat("flights", [&] { return std::to_string(bot.flights()); });
    app.AddStat("rents", [&] { return std::to_string(bot.rents()); });
  });
  app.OnFrame([&] {
    if (benchEnemies > 0 && !enemiesCalled) enemiesCalled = hexpress::CallUpEnemies(benchEnemies, enemiesFailure) > 0;
    if (botOn) bot.Step();
  });
  return app.Run(argc, argv);
}
