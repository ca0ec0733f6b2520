// Fuzz target for the scene data loader. One input is several files: its text is split at
// lines of "=====" into a scene, two templates and two records (in that order, under
// scenes/s.json, templates/a.json, templates/b.json, records/r.json, records/q.json), held in
// memory over a folder that does not exist. Each run loads the scene (waking it), loads and
// instantiates the templates, loads the records and dumps everything, then tears it all
// down; any crash, hang, leak or sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Dump.h"
#include "tests/engine/data/DataTypes.h"

namespace {

constexpr const char* kFiles[] = {"scenes/s.json", "templates/a.json", "templates/b.json", "records/r.json",
                                  "records/q.json"};
constexpr std::string_view kSeparator = "\n=====\n";

// Dumps of huge trees only cost time; the fuzzer learns nothing more from them.
constexpr size_t kMaxDumpedObjects = 2000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool registered = [] {
    hx::test::RegisterDataTestTypes();
    return true;
  }();
  (void)registered;
  hx::test::DataJournal().clear();

  std::string_view input(reinterpret_cast<const char*>(data), size);
  hx::AssetDatabase db("/nonexistent/hx-fuzz-content");
  for (const char* file : kFiles) {
    size_t cut = input.find(kSeparator);
    db.content().AddFile(file, std::string(input.substr(0, cut)));
    if (cut == std::string_view::npos) break;
    input.remove_prefix(cut + kSeparator.size());
  }

  hx::LogCapture quiet;
  std::ostringstream sink;
  hx::Scene scene;
  db.LoadScene(scene, "scenes/s.json");
  for (const char* path : {"templates/a.json", "templates/b.json"}) {
    const hx::Template* t = db.LoadTemplate(path);
    if (t && t->root() && t->storage().objectCount() <= kMaxDumpedObjects) {
      scene.Instantiate(*t->root());
      scene.Instantiate(*t->root(), hx::Vec3(1, 2, 3), hx::Quat(1, 0, 0, 0));
    }
  }
  db.Get<hx::test::ItemConfig>("records/r.json");
  db.LoadRecord("records/q.json#x");
  if (scene.objectCount() <= kMaxDumpedObjects) {
    for (const hx::GameObject* root : scene.roots()) hx::DumpObject(*root, sink);
    for (const char* file : kFiles) hx::DumpAsset(file, sink, db);
  }
  scene.DestroyAll();
  return 0;
}
