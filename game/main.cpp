// hexpress: the game's program. The engine's app runs the frames; the game brings its
// component types and its own flags.
#include "engine/app/App.h"
#include "game/core/RegisterGameCoreTypes.h"

int main(int argc, char** argv) {
  hx::App app;
  app.OnSetUp([] { RegisterGameCoreTypes(); });
  return app.Run(argc, argv);
}
