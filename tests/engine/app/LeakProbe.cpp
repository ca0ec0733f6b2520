// A program for the leak check's own test: the app in a window for a few frames, as the game
// runs, and with --leak one allocation in frame code that nothing frees.
#include <cstdio>

#include "engine/app/App.h"

namespace {

char* volatile g_kept = nullptr;

// Not inlined, so the report names it.
[[gnu::noinline]] void LeakOnPurpose() {
  g_kept = new char[4096];
  g_kept = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  hx::App app;
  bool leak = false;
  app.AddFlag("--leak", &leak, "Lose one allocation in frame code");
  app.OnFrame([&] {
    if (leak) LeakOnPurpose();
    leak = false;
  });
  return app.Run(argc, argv);
}
