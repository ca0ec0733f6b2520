// Templates: copies are deep and independent, references inside a template follow the copy
// while references to assets stay shared, a scene entry's own values override the
// template's, templates may hold instances of other templates, and a template that would
// contain itself is caught with one error line.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Dump.h"
#include "tests/engine/data/DataTypes.h"

namespace hx::test {
namespace {

// Builds objects from templates and checks which parts a copy shares and which it owns. A Template
// from the database holds a live object tree under root(); tests copy it with Scene::Instantiate
// or through a scene entry that names it, then compare the copies with each other and with the
// original. References to objects and components must land inside the copy, while pointers to
// records and templates must stay equal. The layer and cycle tests add their files to the database
// as text, so their content stands beside the expectations.
class Templates : public ::testing::Test {
 protected:
  void SetUp() override { RegisterDataTestTypes(); }
  AssetDatabase db{FixtureRoot()};
  Scene scene;
};

// Null when Find has no match; chained calls such as Child(Child(root, "Figure"), "Hat") therefore
// rely on the inner object being there.
GameObject* Child(GameObject* go, const char* name) {
  Transform* t = go->transform().Find(name);
  return t ? &t->gameObject() : nullptr;
}

// Returns the numbers in the order GetComponents lists the components, so a comparison checks
// their order and count along with the values.
std::vector<int32_t> Markers(GameObject* go) {
  std::vector<Marker*> found;
  go->GetComponents<Marker>(found);
  std::vector<int32_t> out;
  for (Marker* m : found) out.push_back(m->n);
  return out;
}

// A crate (from the template or any copy) points into itself only.
void ExpectSelfContained(GameObject* crate, const ItemConfig* sword, const ItemConfig* shield, const Template* tpl) {
  // The helper runs on several crates, and the trace tells which one failed.
  SCOPED_TRACE(crate->name());
  Probe* p = crate->GetComponent<Probe>();
  GameObject* lid = Child(crate, "Lid");
  // An ASSERT in a helper leaves only the helper; the calling test goes on with its next check.
  ASSERT_NE(p, nullptr);
  ASSERT_NE(lid, nullptr);
  EXPECT_EQ(p->target.Get(), lid);
  // A component that refers to itself must, in a copy, refer to the copy's component and not to
  // the original's.
  EXPECT_EQ(p->buddy.Get(), p);
  EXPECT_EQ(p->stats.anchor.Get(), lid);
  ASSERT_EQ(p->friends.size(), 2u);
  EXPECT_EQ(p->friends[0].Get(), crate);
  EXPECT_EQ(p->friends[1].Get(), lid);
  EXPECT_EQ(p->item, sword);
  ASSERT_EQ(p->stock.size(), 1u);
  EXPECT_EQ(p->stock[0].item, shield);
  // The counterpart to the checks above: this names an asset, so the copies and the template hold
  // the same pointer.
  EXPECT_EQ(p->spawn, tpl);
}

TEST_F(Templates, CopiesAreIndependentAndRemapped) {
  LogCapture log;
  const Template* tpl = db.LoadTemplate("templates/crate.json");
  ASSERT_NE(tpl, nullptr);
  ASSERT_NE(tpl->root(), nullptr);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
  const ItemConfig* sword = db.Get<ItemConfig>("records/items.json#Sword");
  const ItemConfig* shield = db.Get<ItemConfig>("records/items.json#Shield");
  EXPECT_EQ(tpl->root()->GetComponent<Probe>()->spawn, tpl);  // a field may name its own template

  GameObject* a = scene.Instantiate(*tpl->root());
  GameObject* b = scene.Instantiate(*tpl->root());
  // The template is checked after both copies were made, which also shows that remapping did not
  // redirect its own references.
  ExpectSelfContained(tpl->root(), sword, shield, tpl);
  ExpectSelfContained(a, sword, shield, tpl);
  ExpectSelfContained(b, sword, shield, tpl);
  Probe* pa = a->GetComponent<Probe>();
  Probe* pb = b->GetComponent<Probe>();
  EXPECT_NE(pa, pb);
  EXPECT_EQ(pa->label, "crate");
  EXPECT_FLOAT_EQ(pa->speed, 1.5f);
  EXPECT_EQ(a->tag(), "Box");
  EXPECT_EQ(Markers(Child(a, "Lid")), std::vector<int32_t>{2});

  // These edits reach four depths: a plain field, a model inside a list, the length of a list and
  // a component on a child. Anything still shared would show up in b or in the template below.
  pa->speed = 99;
  pa->stock[0].hp = 50;
  pa->waypoints.push_back({1, 1, 1});
  Child(a, "Lid")->GetComponent<Marker>()->n = 9;
  EXPECT_FLOAT_EQ(pb->speed, 1.5f);
  EXPECT_EQ(pb->stock[0].hp, 2);
  EXPECT_TRUE(pb->waypoints.empty());
  EXPECT_EQ(Markers(Child(b, "Lid")), std::vector<int32_t>{2});
  // The template is the source of later copies, so an edit leaking into it would spread to objects
  // made afterwards.
  Probe* original = tpl->root()->GetComponent<Probe>();
  EXPECT_FLOAT_EQ(original->speed, 1.5f);
  EXPECT_EQ(original->stock[0].hp, 2);
  EXPECT_EQ(db.LoadTemplate("templates/crate.json"), tpl);
}

TEST_F(Templates, SceneEntriesOverrideTheirTemplate) {
  LogCapture log;
  ASSERT_TRUE(db.LoadScene(scene, "scenes/main.json"));
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
  GameObject* a = scene.roots()[2];
  GameObject* b = scene.roots()[3];
  // Loaded already by the scene; this fetches the same pointer for the identity checks.
  const Template* tpl = db.LoadTemplate("templates/crate.json");
  const ItemConfig* sword = db.Get<ItemConfig>("records/items.json#Sword");
  const ItemConfig* shield = db.Get<ItemConfig>("records/items.json#Shield");

  EXPECT_EQ(a->name(), "Crate A");
  EXPECT_EQ(a->tag(), "Box");  // not given: the template's
  EXPECT_EQ(a->transform().localPosition(), Vec3(10, 0, 0));
  EXPECT_FLOAT_EQ(a->GetComponent<Probe>()->speed, 1.5f);
  // Its new name and position leave the inner references alone: they still point at this crate's
  // own Lid.
  ExpectSelfContained(a, sword, shield, tpl);

  EXPECT_EQ(b->name(), "Crate B");
  EXPECT_EQ(b->tag(), "Loot");
  EXPECT_FALSE(b->activeSelf());
  EXPECT_EQ(b->transform().localPosition(), Vec3(0, 0, 0));
  // Compared with a tolerance, as an angle may not come back from the transform exactly.
  EXPECT_NEAR(b->transform().localEulerAngles().z, 45, 1e-3);
  Probe* pb = b->GetComponent<Probe>();
  EXPECT_FLOAT_EQ(pb->speed, 9);  // overridden
  EXPECT_EQ(pb->label, "crate b");
  EXPECT_EQ(pb->stats.hp, 4);  // kept
  // Overriding some Probe fields must not disturb the others, including the references remapped
  // for this copy.
  ExpectSelfContained(b, sword, shield, tpl);
  // Transform, the one Probe, the overridden Marker and the added one.
  EXPECT_EQ(b->components().size(), 4u);
  // The template's root has one Marker with 1. The entry turned that one into 77 and appended
  // another with 78, so an override edits the existing component instead of adding beside it.
  EXPECT_EQ(Markers(b), (std::vector<int32_t>{77, 78}));
  EXPECT_EQ(Markers(Child(b, "Lid")), std::vector<int32_t>{2});
  ASSERT_EQ(b->transform().childCount(), 2u);
  // Children from the template come first and those added by the entry follow.
  EXPECT_EQ(b->transform().GetChild(0)->gameObject().name(), "Lid");
  EXPECT_EQ(b->transform().GetChild(1)->gameObject().name(), "Sticker");
  // The template itself is untouched.
  EXPECT_FLOAT_EQ(tpl->root()->GetComponent<Probe>()->speed, 1.5f);
  EXPECT_EQ(Markers(tpl->root()), std::vector<int32_t>{1});
}

TEST_F(Templates, InstancesInsideTemplates) {
  const Template* truck = db.LoadTemplate("templates/truck.json");
  ASSERT_NE(truck, nullptr);
  GameObject* t1 = scene.Instantiate(*truck->root());
  GameObject* t2 = scene.Instantiate(*truck->root());
  // The template and both copies go through the same checks, since the nested references must hold
  // in the original as well as after copying.
  for (GameObject* t : {truck->root(), t1, t2}) {
    SCOPED_TRACE(t->name());
    GameObject* cargo = Child(t, "Cargo");
    ASSERT_NE(cargo, nullptr);
    Probe* p = t->GetComponent<Probe>();
    EXPECT_EQ(p->target.Get(), cargo);
    // Crosses a boundary: the truck's component refers to one inside the nested instance, so that
    // instance must be in place before the reference can be resolved.
    EXPECT_EQ(p->buddy.Get(), cargo->GetComponent<Probe>());
    EXPECT_EQ(cargo->transform().localPosition(), Vec3(0, 2, 0));
    EXPECT_EQ(Markers(cargo), std::vector<int32_t>{3});
    // The nested object keeps its own inner reference, pointing at its own Lid even when the whole
    // truck is copied.
    EXPECT_EQ(cargo->GetComponent<Probe>()->target.Get(), Child(cargo, "Lid"));
  }
  EXPECT_NE(Child(t1, "Cargo"), Child(t2, "Cargo"));
}

// A layer set on an object reaches everything under it, template copies included, unless
// an object (or a template's root) names its own; the dump shows the layers set by name.
TEST_F(Templates, LayersFollowTheNearestObjectThatSetsOne) {
  db.content().AddFile("templates/figure.json", R"({"root": {"name": "Figure", "children": [{"name": "Hat"}]}})");
  db.content().AddFile("templates/badge.json", R"({"root": {"name": "Badge", "layer": "DataTestBadges"}})");
  db.content().AddFile("scenes/layers.json", R"({"objects": [
      {"name": "Shelf", "layer": "DataTestShelf", "children": [
        {"template": "templates/figure.json"},
        {"template": "templates/badge.json"},
        {"name": "Plain", "layer": 0}]},
      {"name": "Loose", "children": [{"template": "templates/figure.json"}]}]})");
  LogCapture log;
  ASSERT_TRUE(db.LoadScene(scene, "scenes/layers.json"));
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
  // Looked up after the load, since the scene and badge files are where this test introduces the
  // names. The checks above 0 rule out the default layer as well as a failed lookup.
  const int shelf = Layers::Find("DataTestShelf"), badges = Layers::Find("DataTestBadges");
  ASSERT_GT(shelf, 0);
  ASSERT_GT(badges, 0);
  EXPECT_NE(shelf, badges);
  GameObject* root = scene.roots()[0];
  // own is the layer set on the object itself, with -1 for none; layer is the one in effect after
  // looking up through the parents.
  struct Case {
    GameObject* object;
    int own, layer;
  };
  // Plain sets 0 explicitly, which differs from setting nothing: it stops Shelf's layer, whereas
  // Figure and Hat, with -1, take it. Figure under Loose finds no layer on the way up and ends on
  // the default.
  const Case cases[] = {
      {root, shelf, shelf},
      {Child(root, "Figure"), -1, shelf},
      {Child(Child(root, "Figure"), "Hat"), -1, shelf},
      {Child(root, "Badge"), badges, badges},
      {Child(root, "Plain"), Layers::kDefault, Layers::kDefault},
      {Child(scene.roots()[1], "Figure"), -1, Layers::kDefault},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.object, nullptr);
    EXPECT_EQ(c.object->ownLayer(), c.own) << c.object->name();
    EXPECT_EQ(c.object->layer(), c.layer) << c.object->name();
  }
  // A copy keeps what was set and what was not: under another parent it follows that one.
  GameObject* copy = scene.Instantiate(*Child(root, "Figure"), &scene.roots()[1]->transform(), false);
  // The source Figure shows Shelf's layer, but its copy stands under Loose and gets the default,
  // so the inherited value was not baked in when copying.
  EXPECT_EQ(copy->layer(), Layers::kDefault);
  GameObject* badge = scene.Instantiate(*Child(root, "Badge"));
  // Badge's own layer goes with the copy even though this one has no parent.
  EXPECT_EQ(badge->layer(), badges);
  std::ostringstream dump;
  DumpObject(*root, dump);
  EXPECT_NE(dump.str().find("\"Shelf\" layer=DataTestShelf"), std::string::npos) << dump.str();
}

// The files are pairs of path and JSON text. The load starts at templates/a.json, so each case
// needs that entry, with a root named "A".
struct CycleCase {
  const char* name;
  std::vector<std::pair<const char*, const char*>> files;
  std::string error;
};

class TemplateCycles : public ::testing::TestWithParam<CycleCase> {};

TEST_P(TemplateCycles, OneLineAndAUsableTemplate) {
  RegisterDataTestTypes();
  const CycleCase& c = GetParam();
  AssetDatabase db(FixtureRoot());
  // The files are added before the load, because templates name one another and are looked up
  // while a.json is being read.
  for (auto& [path, text] : c.files) db.content().AddFile(path, text);
  LogCapture log;
  const Template* a = db.LoadTemplate("templates/a.json");
  // Exactly one line, however many templates the cycle runs through.
  EXPECT_EQ(log.Errors(), std::vector<std::string>{c.error});
  ASSERT_NE(a, nullptr);
  ASSERT_NE(a->root(), nullptr);
  EXPECT_EQ(a->root()->name(), "A");
  Scene scene;
  // Copying must also come to an end: the template is a finite tree, with the repeating instance
  // left out, and the copy logs nothing further.
  GameObject* copy = scene.Instantiate(*a->root());
  EXPECT_EQ(copy->name(), "A");
  EXPECT_EQ(log.Errors().size(), 1u);
}

// The line names the file whose reference closes the loop, then the chain from the first template
// back to itself. In the last case a holds b, b holds c and c names a again, so c.json is blamed,
// at children[1] because "x" is children[0].
const CycleCase kCycles[] = {
    {"the root is an instance of its own template",
     {{"templates/a.json", R"({"root": {"name": "A", "template": "templates/a.json"}})"}},
     "data/templates/a.json: root.template: template cycle: templates/a.json -> templates/a.json"},
    {"through another template",
     {{"templates/a.json", R"({"root": {"name": "A", "children": [{"template": "templates/b.json"}]}})"},
      {"templates/b.json", R"({"root": {"name": "B", "template": "templates/a.json"}})"}},
     "data/templates/b.json: root.template: template cycle: templates/a.json -> templates/b.json -> templates/a.json"},
    {"through instances deep inside templates",
     {{"templates/a.json",
       R"({"root": {"name": "A", "children": [{"children": [{"template": "templates/b.json"}]}]}})"},
      {"templates/b.json", R"({"root": {"name": "B", "children": [{"template": "templates/c.json"}]}})"},
      {"templates/c.json",
       R"({"root": {"name": "C", "children": [{"name": "x"}, {"template": "templates/a.json"}]}})"}},
     "data/templates/c.json: root.children[1].template: template cycle: templates/a.json -> templates/b.json -> "
     "templates/c.json -> templates/a.json"},
};

// The cases are numbered by position, from 0, as no name function is passed; the name field
// describes a row for the reader.
INSTANTIATE_TEST_SUITE_P(Data, TemplateCycles, ::testing::ValuesIn(kCycles));

}  // namespace
}  // namespace hx::test
