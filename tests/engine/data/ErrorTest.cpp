// Bad data: each fault is exactly one error line naming the file and the field, and the
// rest loads, with the faulty value left at its default. Scenes in this table are given in
// memory over the fixture folder, so they may name the fixture's records and templates.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/AssetDatabase.h"
#include "tests/engine/data/DataTypes.h"

namespace hx::test {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

struct ErrorCase {
  // Printed when the error list differs; the generated test names carry only the row's index, so
  // this tells which row failed.
  const char* name;
  // Pairs of path and JSON text. The paths are relative to the content root, while the error lines
  // show them with "data/" in front.
  Files files;  // scenes/s.json is the scene loaded
  // The complete line, compared exactly, so rewording a message in the loader means editing the
  // rows that quote it.
  std::string error;
  // May be nullptr where the error line and a successful load are all a row needs to show.
  std::function<void(Scene&, AssetDatabase&)> check;
};

// A scene of one object "A" holding one Probe with the given members (plus label "ok").
Files ProbeScene(const std::string& members, const std::string& more = "") {
  // `members` lands right after a comma inside the Probe, so it must hold at least one member and
  // no trailing comma. `more` lands after object A inside the "objects" array, so it must begin
  // with a comma. With `"flag": 1` the component reads {"type": "Probe", "label": "ok", "flag":
  // 1}.
  return {{"scenes/s.json", R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Probe", "label": "ok", )" +
                                members + "}]}" + more + "]}"}};
}

// at() throws when the root is absent, which gtest reports as a failure instead of reading past
// the list. The component pointer is not checked, so use this only on a root that should hold a
// Probe.
Probe* P(Scene& s, size_t root = 0) { return s.roots().at(root)->GetComponent<Probe>(); }

// Where ProbeScene puts its Probe, up to the field name. It must stay above kCases: both are
// initialised at run time, in the order they are written here, and the rows build their expected
// lines from it.
const std::string kAt = "data/scenes/s.json: objects[0].components[0].";

// Each row carries one fault, often beside a valid value, so that `check` can show the neighbour
// was still read. A row with two faults would log two lines and fail. Keep new rows to one fault
// and put any extra template text in the same `files` list.
const ErrorCase kCases[] = {
    {"unknown component type",
     {{"scenes/s.json",
       R"({"objects": [{"name": "A", "components": [{"type": "Nope"}, {"type": "Marker", "n": 3}]}]})"}},
     "data/scenes/s.json: objects[0].components[0].type: unknown type \"Nope\"",
     [](Scene& s, AssetDatabase&) { EXPECT_EQ(s.roots()[0]->GetComponent<Marker>()->n, 3); }},
    {"a record type as a component",
     {{"scenes/s.json", R"({"objects": [{"name": "A", "components": [{"type": "ItemConfig"}]}]})"}},
     "data/scenes/s.json: objects[0].components[0].type: \"ItemConfig\" is not a component type",
     [](Scene& s, AssetDatabase&) { EXPECT_EQ(s.roots()[0]->components().size(), 1u); }},
    {"an abstract component type",
     {{"scenes/s.json", R"({"objects": [{"name": "A", "components": [{"type": "AbstractPart"}]}]})"}},
     "data/scenes/s.json: objects[0].components[0].type: \"AbstractPart\" cannot be created (abstract)",
     nullptr},
    {"unknown field", ProbeScene(R"("sped": 3, "speed": 4)"), kAt + "sped: Probe has no such field",
     [](Scene& s, AssetDatabase&) { EXPECT_FLOAT_EQ(P(s)->speed, 4); }},
    {"a layer number past 31",
     {{"scenes/s.json",
       R"({"objects": [{"name": "A", "layer": 40, "children": [{"name": "B", "layer": "Default"}]}]})"}},
     "data/scenes/s.json: objects[0].layer: expected a layer name (at most 32 names in all) or a number 0 to 31",
     [](Scene& s, AssetDatabase&) {
       // -1 is what an object reports when no layer of its own was set, so the refused 40 was
       // neither stored nor clamped to 31.
       EXPECT_EQ(s.roots()[0]->ownLayer(), -1);
       // The child's "Default" still resolves to layer 0: a fault on the parent does not stop its
       // children from being read.
       EXPECT_EQ(s.roots()[0]->transform().GetChild(0)->gameObject().ownLayer(), 0);
     }},
    {"a layer that is not a name",
     {{"scenes/s.json", R"({"objects": [{"name": "A", "layer": [1]}]})"}},
     "data/scenes/s.json: objects[0].layer: expected a layer name (at most 32 names in all) or a number 0 to 31",
     nullptr},
    {"unknown key of an object",
     {{"scenes/s.json", R"({"objects": [{"name": "A", "colour": 1, "position": [1, 2, 3]}]})"}},
     "data/scenes/s.json: objects[0].colour: an object has no such key",
     [](Scene& s, AssetDatabase&) { EXPECT_EQ(s.roots()[0]->transform().localPosition(), Vec3(1, 2, 3)); }},
    {"bool", ProbeScene(R"("flag": 1)"), kAt + "flag: expected true or false",
     [](Scene& s, AssetDatabase&) { EXPECT_FALSE(P(s)->flag); }},
    {"int with a fraction", ProbeScene(R"("count": 2.5)"), kAt + "count: expected a 32-bit integer",
     [](Scene& s, AssetDatabase&) { EXPECT_EQ(P(s)->count, 0); }},
    {"int out of range", ProbeScene(R"("count": 4294967296)"), kAt + "count: expected a 32-bit integer", nullptr},
    {"float", ProbeScene(R"("speed": "fast")"), kAt + "speed: expected a number",
     [](Scene& s, AssetDatabase&) { EXPECT_FLOAT_EQ(P(s)->speed, 1); }},
    {"float out of range", ProbeScene(R"("speed": 1e300)"), kAt + "speed: expected a number", nullptr},
    {"negative u64", ProbeScene(R"("big": -1)"),
     kAt + "big: expected a non-negative integer (a number or a decimal string)", nullptr},
    {"u64 string with letters", ProbeScene(R"("big": "12x")"),
     kAt + "big: expected a non-negative integer (a number or a decimal string)",
     [](Scene& s, AssetDatabase&) { EXPECT_EQ(P(s)->big, 0u); }},
    {"u64 string too large", ProbeScene(R"("big": "18446744073709551616")"),
     kAt + "big: expected a non-negative integer (a number or a decimal string)", nullptr},
    {"vector2", ProbeScene(R"("offset": [1])"), kAt + "offset: expected [x, y]", nullptr},
    {"vector3", ProbeScene(R"("home": [1, 2, "3"])"), kAt + "home: expected [x, y, z]",
     [](Scene& s, AssetDatabase&) { EXPECT_EQ(P(s)->home, Vec3(0, 0, 0)); }},
    {"colour", ProbeScene(R"("tint": "#12345")"),
     kAt + "tint: expected a colour: \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]",
     [](Scene& s, AssetDatabase&) { EXPECT_EQ(P(s)->tint, Color{}); }},
    {"colour digits", ProbeScene(R"("tint": "#12345G")"),
     kAt + "tint: expected a colour: \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]", nullptr},
    {"enum", ProbeScene(R"("size": "Huge")"), kAt + "size: expected one of Small, Medium, Large",
     [](Scene& s, AssetDatabase&) { EXPECT_EQ(P(s)->size, Size::Small); }},
    {"object reference", ProbeScene(R"("target": 1)"), kAt + "target: expected {\"ref\": id} or null", nullptr},
    {"record reference", ProbeScene(R"("item": 5)"), kAt + "item: expected a record path or null", nullptr},
    {"template reference", ProbeScene(R"("spawn": true)"), kAt + "spawn: expected a template path or null", nullptr},
    {"model", ProbeScene(R"("stats": 3)"), kAt + "stats: expected an object", nullptr},
    {"field of a model", ProbeScene(R"("stats": {"hp": "x", "armor": 2})"), kAt + "stats.hp: expected a 32-bit integer",
     [](Scene& s, AssetDatabase&) {
       // The fault stays inside the nested model: hp keeps its default of 1, and armor, written
       // after it, is still read.
       EXPECT_EQ(P(s)->stats.hp, 1);
       EXPECT_FLOAT_EQ(P(s)->stats.armor, 2);
     }},
    {"list", ProbeScene(R"("waypoints": 3)"), kAt + "waypoints: expected an array", nullptr},
    {"element of a list", ProbeScene(R"("waypoints": [[1, 1, 1], [1], [2, 2, 2]])"),
     kAt + "waypoints[1]: expected [x, y, z]",
     [](Scene& s, AssetDatabase&) {
       // The bad element keeps its place with a default value. Were it dropped, {2, 2, 2} would
       // move from index 2 to 1 and the indices would no longer match the file.
       EXPECT_EQ(P(s)->waypoints, (std::vector<Vec3>{{1, 1, 1}, {0, 0, 0}, {2, 2, 2}}));
     }},
    {"model in a list", ProbeScene(R"("stock": [{"hp": 2}, {"hq": 3}])"), kAt + "stock[1].hq: Stats has no such field",
     [](Scene& s, AssetDatabase&) { EXPECT_EQ(P(s)->stock.size(), 2u); }},
    {"pose",
     {{"scenes/s.json", R"({"objects": [{"name": "A", "position": [1, 2], "scale": [3, 3, 3]}]})"}},
     "data/scenes/s.json: objects[0].position: expected [x, y, z]",
     [](Scene& s, AssetDatabase&) { EXPECT_EQ(s.roots()[0]->transform().localScale(), Vec3(3, 3, 3)); }},

    {"missing template file",
     {{"scenes/s.json",
       R"({"objects": [{"name": "A", "template": "templates/nope.json", "components": [{"type": "Marker"}]}]})"}},
     "data/scenes/s.json: objects[0].template: data/templates/nope.json: no such file",
     [](Scene& s, AssetDatabase&) {
       // ASSERT rather than EXPECT, so the indexing below is not reached with an empty root list.
       ASSERT_EQ(s.roots().size(), 1u);
       EXPECT_EQ(s.roots()[0]->name(), "A");
       // The entry's own components are built even though the template it builds on is missing.
       EXPECT_NE(s.roots()[0]->GetComponent<Marker>(), nullptr);
     }},
    {"missing record file", ProbeScene(R"("item": "records/nope.json#X")"),
     kAt + "item: data/records/nope.json: no such file", nullptr},
    {"missing record name", ProbeScene(R"("item": "records/items.json#Bow")"),
     kAt + "item: data/records/items.json: no record named \"Bow\"", nullptr},
    {"a file of several records named without #", ProbeScene(R"("item": "records/items.json")"),
     kAt + "item: data/records/items.json: holds 3 records; name one as \"path#name\"", nullptr},
    {"JSON syntax error in a template",
     {{"scenes/s.json", R"({"objects": [{"name": "A", "template": "templates/bad.json"}, {"name": "B"}]})"},
      {"templates/bad.json", "{\"root\": {\"name\": \"X\",}}"}},
     "data/templates/bad.json: JSON syntax error at line 1, column 23: syntax error while parsing object key - "
     "unexpected '}'; expected string literal",
     [](Scene& s, AssetDatabase&) {
       // Both entries become objects: A without its template's content, and B after it. Column 23
       // in the expected line is the brace right after the trailing comma: the comma itself is
       // character 22.
       ASSERT_EQ(s.roots().size(), 2u);
       EXPECT_EQ(s.roots()[0]->name(), "A");
     }},
    {"a file that is not a template",
     {{"scenes/s.json", R"({"objects": [{"name": "A", "template": "records/car.json"}]})"}},
     "data/records/car.json: expected a template {\"root\": {...}}",
     nullptr},
    {"dangling reference", ProbeScene(R"("target": {"ref": 99}, "speed": 3)"),
     kAt + "target: no object or component has id 99",
     [](Scene& s, AssetDatabase&) {
       // An id that nothing carries leaves the reference empty, and the speed written after it is
       // still loaded.
       EXPECT_EQ(P(s)->target.Get(), nullptr);
       EXPECT_FLOAT_EQ(P(s)->speed, 3);
     }},
    {"record of the wrong type", ProbeScene(R"("item": "records/car.json")"),
     kAt + "item: records/car.json is of type VehicleConfig, expected ItemConfig",
     [](Scene& s, AssetDatabase&) { EXPECT_EQ(P(s)->item, nullptr); }},
    {"component reference to a component of the wrong type",
     ProbeScene(R"("buddy": {"ref": 5})", R"(, {"id": 2, "components": [{"type": "Marker", "id": 5}]})"),
     kAt + "buddy: id 5 is of type Marker, expected Probe", nullptr},
    {"component reference to an object without one",
     ProbeScene(R"("buddy": {"ref": 2})", R"(, {"id": 2, "name": "B", "components": [{"type": "Marker"}]})"),
     kAt + "buddy: object 2 \"B\" has no Probe", nullptr},
    {"object reference to a component id",
     ProbeScene(R"("target": {"ref": 5})", R"(, {"id": 2, "components": [{"type": "Marker", "id": 5}]})"),
     kAt + "target: id 5 is of type Marker, expected an object", nullptr},
    {"template cycle",
     {{"scenes/s.json", R"({"objects": [{"name": "A", "template": "templates/loop.json"}]})"},
      {"templates/loop.json", R"({"root": {"name": "L", "children": [{"template": "templates/loop.json"}]}})"}},
     "data/templates/loop.json: root.children[0].template: template cycle: templates/loop.json -> templates/loop.json",
     [](Scene& s, AssetDatabase&) {
       ASSERT_EQ(s.roots().size(), 1u);
       // A takes the template's one child, and that child's own template entry is refused as a
       // cycle. The child stays as a plain object, so expansion ends at the first repeat instead
       // of recursing.
       EXPECT_EQ(s.roots()[0]->transform().childCount(), 1u);
     }},
    {"template path outside the root",
     {{"scenes/s.json", R"({"objects": [{"name": "A", "template": "../data/templates/crate.json"}]})"}},
     "data/scenes/s.json: objects[0].template: path \"../data/templates/crate.json\" is outside the content root",
     [](Scene& s, AssetDatabase&) { EXPECT_EQ(s.roots()[0]->name(), "A"); }},
    {"record path outside the root", ProbeScene(R"("item": "records/../../x.json#A")"),
     kAt + "item: path \"records/../../x.json\" is outside the content root", nullptr},
    {"absolute record path", ProbeScene(R"("item": "/etc/passwd")"),
     kAt + "item: absolute path \"/etc/passwd\" is outside the content root", nullptr},
    {"duplicate object id", ProbeScene(R"("target": {"ref": 1})", R"(, {"id": 1, "name": "B"})"),
     "data/scenes/s.json: objects[1].id: duplicate id 1 (first at objects[0].id)",
     [](Scene& s, AssetDatabase&) { EXPECT_EQ(P(s)->target.Get(), s.roots()[0]); }},
    {"duplicate component id",
     {{"scenes/s.json", R"({"objects": [{"id": 1, "components": [{"type": "Marker", "id": 1}]}]})"}},
     "data/scenes/s.json: objects[0].components[0].id: duplicate id 1 (first at objects[0].id)",
     nullptr},
};

// Adds nothing to the fixture; it ties the row type to the suite name that TEST_P and the
// instantiation share.
class DataErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(DataErrors, OneLineAndTheRestLoads) {
  // Runs again for each row in the same process, so it has to tolerate repeated calls.
  RegisterDataTestTypes();
  const ErrorCase& c = GetParam();
  // A fresh database per row keeps the in-memory files of one row from being seen by the next. It
  // is declared before the scene and so outlives it, as locals are destroyed in reverse order.
  AssetDatabase db(FixtureRoot());
  // All files go in before the load, because a scene may name a template that is itself one of the
  // row's files.
  for (const auto& [path, text] : c.files) db.content().AddFile(path, text);
  Scene scene;
  // Must exist before LoadScene, or the lines it logs would be missed.
  LogCapture log;
  // A fault in a field, a template or a reference does not fail the load. False is for files that
  // cannot be a scene at all, as SceneFileErrors checks.
  EXPECT_TRUE(db.LoadScene(scene, "scenes/s.json"));
  // Comparing the whole list catches a missing line, a changed wording and any follow-on error
  // caused by the first.
  EXPECT_EQ(log.Errors(), std::vector<std::string>{c.error}) << c.name;
  // A nullptr row gives an empty std::function, and calling that would throw.
  if (c.check) c.check(scene, db);
  // Comes after the check, which reads the objects this destroys.
  scene.DestroyAll();
}

// Tests are named by row index, as in Data/DataErrors.OneLineAndTheRestLoads/0, so inserting a row
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Data, DataErrors, ::testing::ValuesIn(kCases));

// Two faults the table does not suit: ProbeScene already writes a valid label, so a wrong one
// needs its own scene, and the deep nesting is generated text.
TEST(DataErrorsMore, WrongStringAndDeepNesting) {
  RegisterDataTestTypes();
  AssetDatabase db(FixtureRoot());
  // The Probe stands second, behind a valid Marker, so the expected line also proves that the
  // index in the path is right.
  db.content().AddFile("scenes/s.json",
                       R"({"objects": [{"components": [{"type": "Marker", "n": 1}, {"type": "Probe", "label": 5}]}]})");
  LogCapture log;
  Scene scene;
  EXPECT_TRUE(db.LoadScene(scene, "scenes/s.json"));
  EXPECT_EQ(log.Errors(),
            std::vector<std::string>{"data/scenes/s.json: objects[0].components[1].label: expected a string"});
  // "probe" is the default label, kept because the number 5 was refused.
  EXPECT_EQ(P(scene)->label, "probe");

  // Drops the label error, so that the count below covers the second load alone.
  log.Clear();
  Scene deep;
  std::string text = R"({"objects": [)";
  // Opens 131 objects, each inside the children list of the one before. That is two more than the
  // loader accepts, so there is something below the refused object as well.
  for (int i = 0; i < 131; ++i) text += R"({"children": [)";
  // Each "]}" closes one children list and its object; the last one, added below, closes the
  // "objects" list and the scene.
  for (int i = 0; i < 131; ++i) text += "]}";
  // Same path as before: the second load has to read this text and not the earlier one, or the
  // nesting error would not appear.
  db.content().AddFile("scenes/s.json", text + "]}");
  EXPECT_TRUE(db.LoadScene(deep, "scenes/s.json"));
  // One line although two objects are lost: what lies under the refused object is not reported
  // again.
  ASSERT_EQ(log.Errors().size(), 1u);
  const std::string line = log.Errors()[0];
  // rfind with position 0 can match only at the start, which makes it a "starts with" test. The
  // long middle of the path is left unspelled.
  EXPECT_EQ(line.rfind("data/scenes/s.json: objects[0].children[0].children[0]", 0), 0u) << line;
  EXPECT_NE(line.find("].children[0]: objects nested deeper than 128 levels"), std::string::npos) << line;
  // The root is level 0 and levels 1 to 128 are allowed below it, giving 129 objects. Of the 131
  // written, the 130th is refused and the 131st goes with it.
  EXPECT_EQ(deep.objectCount(), 129u);
}

// Templates of templates multiply: five files of ten instances each would be 111,111
// objects. The file that goes over the limit is cut short with one line.
TEST(DataErrorsMore, AFewLinesCannotAskForMillionsOfObjects) {
  RegisterDataTestTypes();
  AssetDatabase db(FixtureRoot());
  // The base of the chain: a root and ten empty children, 11 objects.
  db.content().AddFile("templates/t1.json", R"({"root": {"children": [{}, {}, {}, {}, {}, {}, {}, {}, {}, {}]}})");
  // Each file is a root plus ten instances of the file before: t2 has 1 + 10 * 11 = 111 objects,
  // t3 1,111, t4 11,111, and t5 would have 111,111.
  for (int i = 2; i <= 5; ++i) {
    std::string inner = R"({"template": "templates/t)" + std::to_string(i - 1) + R"(.json"})";
    std::string text = R"({"root": {"children": [)";
    // The separator goes before every entry but the first, since JSON allows no trailing comma.
    for (int k = 0; k < 10; ++k) text += (k ? ", " : "") + inner;
    db.content().AddFile("templates/t" + std::to_string(i) + ".json", text + "]}}");
  }
  LogCapture log;
  // Only t5 is asked for; the others are reached through their template entries. They stay under
  // the limit on their own, so t5 is the one file with an error.
  const Template* t5 = db.LoadTemplate("templates/t5.json");
  ASSERT_NE(t5, nullptr);
  EXPECT_EQ(log.Errors(),
            std::vector<std::string>{
                "data/templates/t5.json: root.children[9]: more than 100000 objects in one file; the rest "
                "is left out"});
  // The limit is met exactly: the root and nine whole instances of t4 make 1 + 9 * 11,111 =
  // 100,000.
  EXPECT_EQ(t5->storage().objectCount(), 100000u);
  // The tenth instance, children[9] in the error, is left out entirely, not added as an empty
  // object.
  EXPECT_EQ(t5->root()->transform().childCount(), 9u);
}

// A missing file named many times by one file is one line, and a scene read again says so again.
TEST(DataErrorsMore, AMissingFileIsToldOncePerLoad) {
  RegisterDataTestTypes();
  AssetDatabase db(FixtureRoot());
  db.content().AddFile("scenes/s.json", R"({"objects": [
    {"template": "templates/gone.json", "components": [{"type": "Probe", "item": "records/gone.json#a"}]},
    {"template": "templates/gone.json", "components": [{"type": "Probe", "items": ["records/gone.json#b"]}]}]})");
  // Four mentions give two lines, one per missing file, placed at its first mention. #a and #b
  // name different records but the same file, and it makes no difference that the second is a list
  // element.
  const std::vector<std::string> expected = {
      "data/scenes/s.json: objects[0].template: data/templates/gone.json: no such file",
      "data/scenes/s.json: objects[0].components[0].item: data/records/gone.json: no such file"};
  // Both rounds use the same database, so this shows that what was already reported is forgotten
  // between loads.
  for (int load = 0; load < 2; ++load) {
    // Capture and scene are new in each round; a shared capture would hold four lines the second
    // time.
    LogCapture log;
    Scene scene;
    EXPECT_TRUE(db.LoadScene(scene, "scenes/s.json"));
    EXPECT_EQ(log.Errors(), expected) << "load " << load;
    // Both entries still become objects, including the second, whose missing template was not
    // reported.
    EXPECT_EQ(scene.roots().size(), 2u);
    scene.DestroyAll();
  }
  LogCapture log;
  EXPECT_EQ(db.LoadTemplate("templates/gone.json"), nullptr);  // code asking is told every time
  // No scene path or field stands in front, because no file made this request.
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"data/templates/gone.json: no such file"});
}

// Faults of the records' own files: against the record file, once, the rest of it usable.
struct RecordCase {
  const char* name;
  std::string text;  // records/r.json
  // What is asked for: a path alone where the file is a single record, path#name where it holds a
  // list. The faulty rows with a list ask for a name that should still be usable.
  std::string load;
  std::string error;
  // Whether LoadRecord should return a record in spite of the error. A wrong field value still
  // gives one; a syntax error or a type that is not a record gives none.
  bool found;
};

class RecordErrors : public ::testing::TestWithParam<RecordCase> {};

TEST_P(RecordErrors, OneLine) {
  RegisterDataTestTypes();
  const RecordCase& c = GetParam();
  AssetDatabase db(FixtureRoot());
  // Added for each row, including "missing file", which asks for records/none.json instead and so
  // does not touch this text.
  db.content().AddFile("records/r.json", c.text);
  LogCapture log;
  // Compares only null or not null, so the duplicate-name row does not say which of the two
  // records named "x" is returned.
  EXPECT_EQ(db.LoadRecord(c.load) != nullptr, c.found) << c.name;
  EXPECT_EQ(log.Errors(), std::vector<std::string>{c.error}) << c.name;
}

// In the syntax row, column 32 is where the unexpected token ends, not where it starts: the string
// "speed" with its quotes fills characters 26 to 32.
const RecordCase kRecordCases[] = {
    {"unknown record type", R"({"records": [{"type": "Nope", "name": "x"}, {"type": "ItemConfig", "name": "y"}]})",
     "records/r.json#y", "data/records/r.json: records[0].type: unknown type \"Nope\"", true},
    {"a component type as a record", R"({"type": "Probe"})", "records/r.json",
     "data/records/r.json: type: \"Probe\" is not a record type", false},
    {"duplicate name",
     R"({"records": [{"type": "ItemConfig", "name": "x", "price": 1}, {"type": "ItemConfig", "name": "x"}]})",
     "records/r.json#x", "data/records/r.json: records[1].name: duplicate record name \"x\"", true},
    {"missing name", R"({"records": [{"type": "ItemConfig"}, {"type": "ItemConfig", "name": "y"}]})",
     "records/r.json#y", "data/records/r.json: records[0]: missing \"name\"", true},
    {"wrong value", R"({"type": "VehicleConfig", "speed": "x"})", "records/r.json",
     "data/records/r.json: speed: expected a number", true},
    {"records hold no object references", R"({"type": "VehicleConfig", "driver": {"ref": 1}})", "records/r.json",
     "data/records/r.json: driver: records cannot refer to scene objects", true},
    {"neither a record nor a list", R"({"name": "x"})", "records/r.json",
     "data/records/r.json: expected a record {\"type\": ...} or {\"records\": [...]}", false},
    {"syntax error", R"({"type": "VehicleConfig" "speed": 1})", "records/r.json",
     "data/records/r.json: JSON syntax error at line 1, column 32: syntax error while parsing object - unexpected "
     "string literal; expected '}'",
     false},
    {"missing file", "{}", "records/none.json", "data/records/none.json: no such file", false},
};

INSTANTIATE_TEST_SUITE_P(Data, RecordErrors, ::testing::ValuesIn(kRecordCases));

// Files that cannot be a scene at all: one line, false, nothing built.
struct SceneFileCase {
  const char* name;
  std::string text;  // scenes/s.json; empty: no such file
  // The whole line, compared exactly as in the tables above.
  std::string error;
};

class SceneFileErrors : public ::testing::TestWithParam<SceneFileCase> {};

// Registers no types itself, as none of its rows contains a component; a row with one would need
// RegisterDataTestTypes first.
TEST_P(SceneFileErrors, OneLineAndAnEmptyScene) {
  const SceneFileCase& c = GetParam();
  AssetDatabase db(FixtureRoot());
  // An empty text adds no file, which is how the "missing file" row works. It relies on the
  // fixture folder having no scenes/s.json, and it means an empty file cannot be tested through
  // this table.
  if (!c.text.empty()) db.content().AddFile("scenes/s.json", c.text);
  LogCapture log;
  Scene scene;
  // The counterpart of DataErrors, where a load with a faulty field still returns true.
  EXPECT_FALSE(db.LoadScene(scene, "scenes/s.json"));
  EXPECT_EQ(log.Errors(), std::vector<std::string>{c.error}) << c.name;
  // Guards against a load that reports failure but leaves objects behind in the caller's scene.
  EXPECT_EQ(scene.objectCount(), 0u);
}

const SceneFileCase kSceneFileCases[] = {
    {"missing file", "", "data/scenes/s.json: no such file"},
    {"syntax error", "{\"objects\": [\n  {\"name\": \"A\"\n]}",
     "data/scenes/s.json: JSON syntax error at line 3, column 1: syntax error while parsing object - unexpected ']'; "
     "expected '}'"},
    {"no objects", R"({"things": []})", "data/scenes/s.json: expected a scene {\"objects\": [...]}"},
    {"objects not a list", R"({"objects": {}})", "data/scenes/s.json: objects: expected an array"},
    {"not an object", "[1, 2]", "data/scenes/s.json: expected a scene {\"objects\": [...]}"},
};

// The prefix "Data" is used for all three tables; the suite name after it keeps the generated test
// names apart.
INSTANTIATE_TEST_SUITE_P(Data, SceneFileErrors, ::testing::ValuesIn(kSceneFileCases));

}  // namespace
}  // namespace hx::test
