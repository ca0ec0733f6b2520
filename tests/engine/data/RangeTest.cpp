// Declared ranges: a number outside its field's range gives one line naming the file, the
// field and the value used instead (the nearest end), in components, records, models held by
// value, vectors and lists; numbers inside load as written.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Record.h"
#include "engine/core/Scene.h"
#include "engine/data/AssetDatabase.h"
#include "tests/engine/data/DataTypes.h"

namespace hx::test {
namespace {

// Declares a component, a model nested in it and a record whose Describe functions attach a low
// and high end to numeric fields, then loads JSON that hits or misses those ranges. Each component
// case is spliced into a one-object scene held in memory, loaded through AssetDatabase, and judged
// twice: by the complete list of error lines and by a function that reads the loaded component.
// The record test takes the same route without a scene.
struct Pace {
  HX_MODEL(Pace)
  float rate = 1;
  static void Describe(auto& t) { t.Field("rate", &Pace::rate, {0, 5}); }
};

class Ranged : public Component {
  HX_TYPE(Ranged, Component)

 public:
  // The defaults lie inside the ranges and away from their ends, so a field moved to the nearest
  // end cannot be mistaken for one that was skipped: count goes to 1 or 10, not 3.
  int32_t count = 3;
  float speed = 2;
  uint64_t cost = 10;
  Vec2 corner{0, 0};
  std::vector<float> rates;
  Pace pace;
  static void Describe(auto& t) {
    t.Field("count", &Ranged::count, {1, 10});
    t.Field("speed", &Ranged::speed, {0, 50});
    t.Field("cost", &Ranged::cost, {1, 1000});
    // One range covers both components of the vector, and likewise each element of rates; an error
    // adds the index, as in "corner[1]".
    t.Field("corner", &Ranged::corner, {-100, 100});
    t.Field("rates", &Ranged::rates, {0, 5});
    // Takes no range here because Pace's own Describe carries it, which is why the error path
    // reads "pace.rate".
    t.Field("pace", &Ranged::pace);
  }
};

class RangedConfig : public Record {
  HX_TYPE(RangedConfig, Record)

 public:
  float radius = 1;
  static void Describe(auto& t) { t.Field("radius", &RangedConfig::radius, {0.1, 20}); }
};

struct RangeCase {
  const char* name;
  // Pasted after "type": "Ranged", so it has no braces of its own and no leading comma.
  std::string fields;               // members of the component's JSON object
  std::vector<std::string> errors;  // after "data/scenes/s.json: objects[0].components[0]."
  std::function<void(const Ranged&)> check;
};

TEST(DeclaredRanges, OutsideIsOneLineAndTheNearestEnd) {
  // Must come before the load, which finds the component by the name in "type".
  TypeRegistry::Register<Ranged>();
  // Values in the expected lines are printed with up to nine significant digits: 1e30 becomes the
  // nearest float and reads 1.00000002e+30.
  const std::vector<RangeCase> cases = {
      {"inside",
       R"("count": 10, "speed": 0, "cost": 1, "corner": [-100, 100], "rates": [0, 5], "pace": {"rate": 2})",
       {},
       [](const Ranged& r) {
         // The ends belong to the range: 10 is the top of count, 0 and 1 are the bottoms of speed
         // and cost, and corner and rates sit on both of theirs, so no line is logged.
         EXPECT_EQ(r.count, 10);
         EXPECT_EQ(r.speed, 0);
         EXPECT_EQ(r.cost, 1u);
         EXPECT_EQ(r.corner, Vec2(-100, 100));
         EXPECT_EQ(r.rates, (std::vector<float>{0, 5}));
         EXPECT_EQ(r.pace.rate, 2);
       }},
      {"integer below",
       R"("count": -4)",
       {"count: -4 is outside 1 to 10; using 1"},
       [](const Ranged& r) { EXPECT_EQ(r.count, 1); }},
      {"float above",
       R"("speed": 1e30)",
       {"speed: 1.00000002e+30 is outside 0 to 50; using 50"},
       [](const Ranged& r) { EXPECT_EQ(r.speed, 50); }},
      {"unsigned zero",
       R"("cost": 0)",
       {"cost: 0 is outside 1 to 1000; using 1"},
       [](const Ranged& r) { EXPECT_EQ(r.cost, 1u); }},
      {"unsigned as text",
       R"("cost": "18446744073709551615")",
       {"cost: 1.84467441e+19 is outside 1 to 1000; using 1000"},
       [](const Ranged& r) { EXPECT_EQ(r.cost, 1000u); }},
      {"vector component",
       R"("corner": [5, -300])",
       {"corner[1]: -300 is outside -100 to 100; using -100"},
       [](const Ranged& r) { EXPECT_EQ(r.corner, Vec2(5, -100)); }},
      {"list element",
       R"("rates": [1, 9, -1])",
       {"rates[1]: 9 is outside 0 to 5; using 5", "rates[2]: -1 is outside 0 to 5; using 0"},
       [](const Ranged& r) {
         // Elements are corrected in place: 1 stays, 9 becomes 5 and -1 becomes 0, with one line
         // for each of the two changes.
         EXPECT_EQ(r.rates, (std::vector<float>{1, 5, 0}));
       }},
      {"model field",
       R"("pace": {"rate": 6})",
       {"pace.rate: 6 is outside 0 to 5; using 5"},
       [](const Ranged& r) { EXPECT_EQ(r.pace.rate, 5); }},
      {"a value of the wrong type keeps the default, once",
       R"("speed": "fast")",
       {"speed: expected a number"},
       [](const Ranged& r) { EXPECT_EQ(r.speed, 2); }},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new database per case, because the cases share the path "scenes/s.json" and a database
    // keeps what it has loaded.
    AssetDatabase db(FixtureRoot());
    db.content().AddFile("scenes/s.json", R"({"objects": [{"components": [{"type": "Ranged", )" + c.fields + "}]}]}");
    Scene scene;
    LogCapture log;
    // A number out of range, or even a value of the wrong type, does not fail the load; the scene
    // is still built.
    ASSERT_TRUE(db.LoadScene(scene, "scenes/s.json"));
    std::vector<std::string> expected;
    for (const std::string& e : c.errors) expected.push_back("data/scenes/s.json: objects[0].components[0]." + e);
    // Comparing whole lists also catches an extra or repeated line.
    EXPECT_EQ(log.Errors(), expected);
    const auto* r = scene.roots()[0]->GetComponent<Ranged>();
    ASSERT_NE(r, nullptr);
    c.check(*r);
    scene.DestroyAll();
  }
}

TEST(DeclaredRanges, RecordsToo) {
  TypeRegistry::Register<RangedConfig>();
  AssetDatabase db(FixtureRoot());
  db.content().AddFile("records/r.json", R"({"type": "RangedConfig", "radius": 0})");
  LogCapture log;
  const auto* r = db.Get<RangedConfig>("records/r.json");
  ASSERT_NE(r, nullptr);
  EXPECT_FLOAT_EQ(r->radius, 0.1f);
  ASSERT_EQ(log.Errors().size(), 1u);
  // The path starts at the field, since the record is the file's top-level object; 0 lies below
  // 0.1 and so takes the low end.
  EXPECT_EQ(log.Errors()[0], "data/records/r.json: radius: 0 is outside 0.1 to 20; using 0.1");
}

}  // namespace
}  // namespace hx::test
