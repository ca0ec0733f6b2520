// Fuzz target for scene files that use the game's own component types. The input is one
// scene file, held in memory as "scenes/fuzz.json" over the shipped content (so it can name
// the real templates and records). Each run is a whole headless run of the game on it, as
// `hexpress --headless --scene scenes/fuzz.json --frames 4` would be: the engine and its
// systems set up, the game's types registered, the scene loaded and woken, four frames, and
// everything torn down; any crash, hang, leak or sanitizer report is a finding. The store
// is a fresh one in a folder of this process each run, so one input never sees another's
// progress.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "game/RegisterGameTypes.h"
#include "tools/fuzz/FuzzFolder.h"

namespace {

namespace fs = std::filesystem;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& dir = hx::fuzz::FreshFolder("scene");

  std::string content = std::string(HX_SOURCE_DIR) + "/content";
  std::string store = dir.string();
  std::vector<std::string> args = {"fuzz_scene", "--headless", "--frames", "4",       "--seed",
                                   "1",          "--content",  content,    "--scene", "scenes/fuzz.json",
                                   "--data-dir", store};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());

  hx::LogCapture quiet;
  hx::App app;
  app.OnSetUp([data, size] {
    hexpress::RegisterGameTypes();
    hx::AssetDatabase::Default().content().AddFile("scenes/fuzz.json",
                                                   std::string(reinterpret_cast<const char*>(data), size));
  });
  app.Run(static_cast<int>(argv.size()), argv.data());
  hx::AssetDatabase::Default().content().ClearFiles();
  return 0;
}
