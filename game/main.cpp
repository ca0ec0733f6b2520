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

// Everything the frames use. In a browser the frames run after main() has returned (the
// page's animation callback drives them), so this lives on the heap and stays there.
struct Program {
  hx::App app;
  hexpress::Bot bot;
  bool botOn = false;
  int benchEnemies = 0;
  bool enemiesCalled = false;
  std::string enemiesFailure;
  bool cheats = false;
};
}  // namespace

int main(int argc, char** argv) {
  auto* program = new Program();
  Program& p = *program;
  hx::App& app = p.app;
  app.AddFlag("--bot", &p.botOn, "Let the automatic player steer the courier (on a fresh store unless --data-dir)");
  app.AddOption("--bench-enemies", &p.benchEnemies, "Call up this many enemies at start (a benchmark crowd)", 0,
                kMaxBenchEnemies);
  app.AddFlag("--cheats", &p.cheats,
              "Allow the testers' cheat panel (three fingers held for 3 s; T and the mouse on a desktop)");
  // The bot never plays on the player's own progress, and one seed gives one run.
  app.OnParsed([&p] { p.app.options().freshStore = p.botOn; });
  app.OnSetUp([&p] {
    hexpress::Bot& bot = p.bot;
    hexpress::RegisterGameTypes();
    hexpress::GameSettings::SetCheatPanelFromCommandLine(p.cheats);
    if (!p.botOn) return;
    // The bot's finger joins the run's input; a script's taps then use finger 1 beside it.
    p.app.AddInputSource(&bot.input());
    p.app.options().scriptFinger = 1;
    p.app.AddStat("deliveries", [&bot] { return std::to_string(bot.deliveries()); });
    p.app.AddStat("cash", [&bot] { return std::to_string(bot.cash()); });
    p.app.AddStat("gems", [&bot] { return std::to_string(bot.gems()); });
    p.app.AddStat("enemies", [&bot] { return std::to_string(bot.enemies()); });
    p.app.AddStat("purchases", [&bot] { return std::to_string(bot.purchases()); });
    p.app.AddStat("flights", [&bot] { return std::to_string(bot.flights()); });
    p.app.AddStat("rents", [&bot] { return std::to_string(bot.rents()); });
  });
  app.OnFrame([&p] {
    if (p.benchEnemies > 0 && !p.enemiesCalled)
      p.enemiesCalled = hexpress::CallUpEnemies(p.benchEnemies, p.enemiesFailure) > 0;
    if (p.botOn) p.bot.Step();
  });
  const int code = app.Run(argc, argv);
#ifndef __EMSCRIPTEN__
  delete program;  // in a browser the page's callbacks go on using it
#endif
  return code;
}
