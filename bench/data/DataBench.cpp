// Scene data costs: loading a generated scene of 5,000 objects with three components each
// (fields of several kinds and an object reference per object), and instantiating a
// 20-object template with references inside it. Loads are timed whole (read, parse, build,
// wake) and the median of several is kept; instantiation is the median of many single calls,
// with the copies cleared away between rounds outside the timing.
//   hexpress-bench-data [--objects N] [--loads N] [--instances N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Record.h"
#include "engine/core/Scene.h"
#include "engine/data/AssetDatabase.h"

namespace {

using Clock = std::chrono::steady_clock;

enum class Lane : int32_t { Left, Middle, Right };
// The pointer parameter is unnamed and never read; its type alone picks this overload for Lane.
// The table is a function static, so it is built once and the returned reference stays valid.
const hx::EnumInfo& DescribeEnum(Lane*) {
  static const hx::EnumInfo e{"Lane", {{"Left", 0}, {"Middle", 1}, {"Right", 2}}};
  return e;
}

class Mover : public hx::Component {
  HX_TYPE(Mover, hx::Component)

 public:
  float speed = 1;
  hx::Vec3 direction{0, 0, 1};
  Lane lane = Lane::Middle;
  hx::Ref<hx::GameObject> target;
  // The keys here must match the ones SceneText and TemplateText write, as must the names in
  // DescribeEnum.
  static void Describe(auto& t) {
    t.Field("speed", &Mover::speed);
    t.Field("direction", &Mover::direction);
    t.Field("lane", &Mover::lane);
    t.Field("target", &Mover::target);
  }
};

class Health : public hx::Component {
  HX_TYPE(Health, hx::Component)

 public:
  int32_t hp = 10;
  float regen = 0;
  bool alive = true;
  hx::Ref<Mover> mover;
  static void Describe(auto& t) {
    t.Field("hp", &Health::hp);
    t.Field("regen", &Health::regen);
    t.Field("alive", &Health::alive);
    t.Field("mover", &Health::mover);
  }
  // The generated data never writes "alive"; it is derived here from hp. SceneText gives hp as i %
  // 100, so objects 0, 100, 200 and so on wake with alive false.
  void Awake() override { alive = hp > 0; }
};

class Label : public hx::Component {
  HX_TYPE(Label, hx::Component)

 public:
  std::string text;
  hx::Color color;
  std::vector<int32_t> tags;
  static void Describe(auto& t) {
    t.Field("text", &Label::text);
    t.Field("color", &Label::color);
    t.Field("tags", &Label::tags);
  }
};

std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

// Groups of ten: a root and nine children, each object with all three components.
std::string SceneText(int objects) {
  std::string s = "{\"objects\": [\n";
  for (int i = 0; i < objects; ++i) {
    // A root leaves its object and "children" array open, and the next root closes them. So i = 0
    // opens a group, i = 1 adds the first child without a comma, i = 2 to 9 each put a comma
    // first, and i = 10 writes the closing brackets before its own object.
    const bool root = i % 10 == 0;
    if (root && i) s += "]},\n";
    if (!root) s += i % 10 == 1 ? "" : ",";
    s += "{\"id\": " + std::to_string(i + 1) + ", \"name\": \"obj" + std::to_string(i) + "\", \"position\": [" +
         Num(i * 0.5) + ", 0, " + Num(i * 0.25) + "], \"rotation\": [0, " + std::to_string(i % 360) + ", 0],";
    s += " \"components\": [";
    // Ids are i + 1, so the remainder is shifted by one to land in 1..objects. With 5,000 objects,
    // i = 1 gives 7919 % 5000 + 1 = 2920: targets are scattered over the file, and many point at
    // objects that come later in it.
    s += "{\"type\": \"Mover\", \"speed\": " + Num(1 + i % 7) +
         ", \"direction\": [1, 0, 0], \"lane\": \"Right\", "
         "\"target\": {\"ref\": " +
         std::to_string((i * 7919) % objects + 1) + "}},";
    // This reference is the object's own id, so it stays inside the object, unlike the Mover's
    // target.
    s += " {\"type\": \"Health\", \"hp\": " + std::to_string(i % 100) +
         ", \"regen\": 0.5, \"mover\": {\"ref\": " + std::to_string(i + 1) + "}},";
    s += " {\"type\": \"Label\", \"text\": \"unit " + std::to_string(i) +
         "\", \"color\": \"#80FF40\", \"tags\": [1, 2, 3]}";
    s += "]";
    if (root) s += ", \"children\": [\n";
    else s += "}\n";
  }
  // Closes the last group's children, its root, the object list and the document. A last group
  // with fewer than ten objects closes the same way.
  return s + "]}]}\n";
}

// A root and 19 children, each child's Mover aiming at the root and its Health at its Mover.
std::string TemplateText() {
  std::string s =
      "{\"root\": {\"id\": 1, \"name\": \"Squad\", \"components\": [{\"type\": \"Mover\"}], \"children\": [\n";
  for (int i = 0; i < 19; ++i) {
    s += i ? ",\n" : "";
    // The root has id 1, so the children take 2 to 20.
    s += "{\"id\": " + std::to_string(i + 2) + ", \"name\": \"m" + std::to_string(i) + "\", \"position\": [" +
         std::to_string(i) +
         ", 0, 0], \"components\": [{\"type\": \"Mover\", \"target\": {\"ref\": 1}}, "
         "{\"type\": \"Health\", \"mover\": {\"ref\": " +
         std::to_string(i + 2) + "}}]}";
  }
  return s + "]}}\n";
}

// Takes a copy because it sorts. The list must not be empty; main leaves before calling this if
// there are no timings. An even count gives the upper of the two middle values: index 2500 of
// 5,000.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int objects = 5000, loads = 7, instances = 5000;
  // Stopping one short of argc keeps argv[i + 1] a real value, so a flag given last without one is
  // ignored.
  for (int i = 1; i + 1 < argc; ++i) {
    if (!std::strcmp(argv[i], "--objects")) objects = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--loads")) loads = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--instances")) instances = std::atoi(argv[i + 1]);
  }
  hx::TypeRegistry::Register<Mover>();
  hx::TypeRegistry::Register<Health>();
  hx::TypeRegistry::Register<Label>();

  namespace fs = std::filesystem;
  // The process id keeps runs at the same time out of each other's files.
  fs::path root = fs::temp_directory_path() / ("hx-bench-data-" + std::to_string(::getpid())) / "content";
  fs::create_directories(root / "scenes");
  fs::create_directories(root / "templates");
  const std::string sceneText = SceneText(objects);
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before anything loads it.
  std::ofstream(root / "scenes" / "bench.json") << sceneText;
  std::ofstream(root / "templates" / "squad.json") << TemplateText();

  hx::AssetDatabase db(root.string());
  hx::LogCapture log;
  std::vector<double> loadMs, unloadMs;
  size_t built = 0;
  for (int i = 0; i < loads; ++i) {
    hx::Scene scene;
    auto t0 = Clock::now();
    bool ok = db.LoadScene(scene, "scenes/bench.json");
    auto t1 = Clock::now();
    if (!ok) break;
    built = scene.objectCount();
    loadMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    scene.DestroyAll();  // what a reload pays first; shown for reference, not a goal of this layer
    unloadMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t1).count());
  }

  const hx::Template* squad = db.LoadTemplate("templates/squad.json");
  std::vector<double> instUs;
  // Without a usable template instUs stays empty, and the check further down then ends the program
  // before squad is dereferenced for the report.
  if (squad && squad->root()) {
    hx::Scene scene;
    instUs.reserve(static_cast<size_t>(instances));
    // The first 200 calls are a warm-up and are not recorded. Clearing after every hundredth call
    // leaves the scene empty again at i = 200, the first recorded one, and no call finds more than
    // 99 earlier copies.
    for (int i = 0; i < instances + 200; ++i) {
      auto t0 = Clock::now();
      scene.Instantiate(*squad->root());
      auto t1 = Clock::now();
      if (i >= 200) instUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
      if (i % 100 == 99) scene.DestroyAll();
    }
  }
  // Removes the whole per-process directory, not just "content", and does so before the check
  // below so that a failed run leaves no files either.
  fs::remove_all(root.parent_path());

  if (!log.Errors().empty() || loadMs.empty() || instUs.empty()) {
    for (const std::string& e : log.Errors()) std::fprintf(stderr, "error %s\n", e.c_str());
    std::fprintf(stderr, "bench-data: the generated data did not load cleanly\n");
    return 1;
  }
  // The component figure counts four per object, one more than SceneText writes: 20,000 for 5,000
  // objects.
  std::printf(
      "scene: %d objects, %zu built, %zu components, %.0f KiB; %d loads (min %.2f ms); DestroyAll median %.2f ms\n",
      objects, built, built * 4, sceneText.size() / 1024.0, loads, *std::min_element(loadMs.begin(), loadMs.end()),
      Median(unloadMs));
  std::printf("template: %zu objects; %d instantiations (min %.2f us)\n", squad->storage().objectCount(), instances,
              *std::min_element(instUs.begin(), instUs.end()));
  std::printf("RESULT load_ms=%.2f instantiate_us=%.2f\n", Median(loadMs), Median(instUs));
  return 0;
}
