// The popup test scene as scene data, and the fixture's engine, walks and taps.
#include "tests/game/popups/PopupFixture.h"

#include <cstdio>

#include "engine/core/Api.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUiTypes.h"
#include "game/RegisterGameTypes.h"

namespace hexpress::test {
namespace {

// The scene and its records are assembled here as JSON text. Load fills the uppercase tokens in
// that text from the options, adds the results to the content root as in-memory files and starts
// the engine on them. The walk and tap helpers only change state or queue input, so a test has to
// run frames afterwards to see the effect. The lookups search the current scene on each call, so
// they need a loaded scene but stay right after a reload.
const std::string kContent = std::string(HX_SOURCE_DIR) + "/content";
constexpr const char* kScene = "scenes/test_popups.json";

// CASH and BUILDING_TEMPLATE are tokens for Load to fill. CASH stands inside quotes and becomes a
// string; BUILDING_TEMPLATE has none, so that it can become either a quoted path or a bare null.
// The order of windowPrefabs matters: the template without a popup comes first, so a search by ID
// has to get past it, and the two shop templates share one ID to show that the earlier one wins.
const char* kRecords = R"({"records": [
  {"type": "CityConfig", "name": "town", "ID": "test_town"},
  {"type": "CurrencyConfig", "name": "cash", "ID": "cash", "spriteID": 0, "playerPrefsKey": "test_cash", "defaultAmount": "CASH"},
  {"type": "CurrencyConfig", "name": "gems", "ID": "gems", "spriteID": 1, "playerPrefsKey": "test_gems", "defaultAmount": "0"},
  {"type": "CurrencyConfig", "name": "parcels", "ID": "parcels", "spriteID": 2, "playerPrefsKey": "test_parcels", "defaultAmount": "0"},
  {"type": "BuildingConfig", "name": "bakery", "ID": "test_bakery", "spriteID": 8},
  {"type": "BuildingConfig", "name": "cafe", "ID": "test_cafe", "spriteID": 8},
  {"type": "BuildingConfig", "name": "open", "ID": "test_open", "spriteID": 8, "availableByDefault": true},
  {"type": "BuildingConfig", "name": "airport", "ID": "test_airport", "spriteID": 10, "availableByDefault": true},
  {"type": "PopupWindowConfig", "name": "popups",
   "windowPrefabs": ["templates/test/broken_popup.json", "templates/test/airport_popup.json",
                     "templates/test/shop_popup.json", "templates/test/shop_popup_2.json", "templates/test/cheat_popup.json"],
   "buildingLockedPopupWindowPrefab": BUILDING_TEMPLATE}
]})";

// The id is what a window request asks for, while name becomes the object's name. Two templates
// with the same id can therefore still be told apart once opened.
std::string ScalePopup(const char* id, int animation, const char* name) {
  return std::string(R"({"root": {"name": ")") + name + R"(", "components": [
    {"type": "RectTransform", "sizeDelta": [600, 600]},
    {"type": "TestScalePopup", "_windowID": ")" +
         id + R"(", "_startPosition": [0, 100], "animation": )" + std::to_string(animation) + R"(}]}})";
}

// A building at (x, 0, z): a trigger volume, its site and its finished look, both squashing.
std::string Building(const char* name, const char* type, const char* record, int id, float x) {
  // The number is a prefix for the children's ids: 40 gives 401 for the skin and 402 for the site.
  // Each building needs its own prefix, and the results must not meet the other ids in the scene,
  // such as 300 for the courier.
  const std::string i = std::to_string(id);
  // A null record leaves the model field out altogether, which is how the house and the two
  // nameless buildings come to have no config.
  std::string recordField =
      record ? std::string(R"(, "model": {"_config": "records/test/records.json#)") + record + "\"}" : "";
  return std::string(R"({"name": ")") + name + R"(", "position": [)" + std::to_string(x) + R"(, 0, 0],
    "components": [{"type": ")" +
         type + R"(", "skin": {"ref": )" + i + R"(1}, "skinLocked": {"ref": )" + i + R"(2})" + recordField + R"(},
                   {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2], "center": [0, 1, 0]}],
    "children": [{"id": )" +
         i + R"(1, "name": "Skin", "components": [{"type": "DoAnimations"}]},
                 {"id": )" +
         i + R"(2, "name": "Site", "components": [{"type": "DoAnimations"}]}]})";
}

// Ids are shared by the whole scene, and a ref may point to an object further down, as the
// controller's 201 does. The buildings stand 10 apart with volumes 2 wide, so the courier can
// touch only one at a time, and its start at z = -50 is clear of them all.
std::string SceneText() {
  return std::string(R"({"objects": [
  {"name": "ApplicationContext", "components": [
    {"type": "ApplicationContext", "globalConfigs": {"ref": 2}, "model": {"ref": 3}, "view": {"ref": 4},
     "controller": {"ref": 5}, "gameSettings": {"ref": 6}},
    {"type": "GlobalConfigs", "id": 2, "cityConfigs": ["records/test/records.json#town"],
     "defaultCityConfig": "records/test/records.json#town"},
    {"type": "GameModel", "id": 3, "balanceModel": {
      "_defaultBuildingUnlockCost": COST, "_buildingUnlockMult": MULT,
      "cashModel": {"_config": "records/test/records.json#cash"},
      "gemModel": {"_config": "records/test/records.json#gems"},
      "parcelsModel": {"_config": "records/test/records.json#parcels"}}},
    {"type": "GameView", "id": 4, "gameHud": {"ref": 101}, "player": {"ref": 300}}, {"type": "GameUnitFactory"},
    {"type": "GameSettings", "id": 6, "showTutorial": TUTORIAL}]},
  {"name": "GameController", "components": [
    {"type": "GameController", "id": 5, "balanceController": {"ref": 7}, "popupWindowController": {"ref": 201}},
    {"type": "BalanceController", "id": 7}]},
  {"name": "HUD", "components": [{"type": "Canvas"}, {"type": "GameHud", "id": 101,
     "canvasParcelsRadar": {"ref": 150}, "uiRadarIcon": "templates/ui/radar_icon.json"}],
   "children": [{"id": 150, "name": "Radar", "components": [
     {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]}]},
  {"name": "PopupCanvas", "components": [{"type": "Canvas", "sortOrder": 10}], "children": [
    {"name": "Popups", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "PopupWindowController", "id": 201, "popupWindowConfig": "records/test/records.json#popups"}]}]},
  {"id": 300, "name": "Courier", "tag": "Player", "position": [0, 0, -50], "components": [
    {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
    {"type": "BoxCollider", "isTrigger": true, "size": [0.6, 1.6, 0.6], "center": [0, 0.8, 0]}]},
  )") + Building("Bakery", "BuildingView", "bakery", 40, 0) +
         ",\n  " + Building("Cafe", "BuildingView", "cafe", 41, 10) + ",\n  " +
         Building("Open shop", "BuildingView", "open", 42, 20) + ",\n  " +
         Building("House", "LivingHouseView", nullptr, 43, 30) + ",\n  " +
         Building("Airport", "AirportView", "airport", 44, 40) + ",\n  " +
         Building("Nameless", "BuildingView", nullptr, 45, 50) + ",\n  " +
         Building("Nameless airport", "AirportView", nullptr, 46, 60) + "\n]}";
}

// Matching is case-sensitive, so COST leaves _defaultBuildingUnlockCost alone. The search resumes
// after the inserted text, so a replacement that contains the token is not expanded again. The
// token must not be empty, or the loop would not end.
void Replace(std::string& text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

}  // namespace

void TestScalePopup::OnShow() {
  PopupWindowBase::OnShow();
  hx::Log("TestScalePopup. OnShow " + GetWindowID());
}

// Any value other than 1 or 2, not just 0, gives the airport animation.
const PopupScaleAnimation& TestScalePopup::Animation() const {
  switch (animation) {
    case 1:
      return popup_animations::kEquipmentShop;
    case 2:
      return popup_animations::kCheat;
    default:
      return popup_animations::kAirport;
  }
}

void TestScalePopup::PlayShowAnimation() { PlayScaleShowAnimation(Animation()); }
void TestScalePopup::PlayHideAnimation() { PlayScaleHideAnimation(Animation()); }

// The scale is logged before the base class completes the hide, because the popup is gone by the
// end of that frame and a test can then read only the log. The three decimals are part of what
// tests match: a cheat popup ends with 0.800.
void TestScalePopup::OnHideAnimationComplete() {
  ++hideCompletions;
  hx::Log("TestScalePopup. hidden " + GetWindowID());
  char scale[64];
  std::snprintf(scale, sizeof scale, "TestScalePopup. scale at the end %.3f",
                static_cast<double>(transform().localScale().x));
  hx::Log(scale);
  PopupWindowBase::OnHideAnimationComplete();
}

PopupFixture::PopupFixture(PopupSceneOptions opts) : options(std::move(opts)), assets_(kContent) {
  // Scene text names components by type string, so the types, the test popup included, are
  // registered before any Load.
  hx::RegisterUiTypes();
  hx::RegisterPhysicsTypes();
  RegisterGameTypes();
  hx::TypeRegistry::Register<TestScalePopup>();
}

PopupFixture::~PopupFixture() {
  // The UI system was built on the rig's engine, so it goes before the rig closes. Member
  // destruction would come too late, as it starts only after this body.
  ui_.reset();
  rig_.Close();
}

void PopupFixture::Load() {
  // The old UI system must not outlive the engine it was built on, which the rig's Load replaces
  // below.
  ui_.reset();
  // Working on a copy keeps the tokens in kRecords for the next Load, which may run with changed
  // options.
  std::string records = kRecords;
  Replace(records, "CASH", options.cashDefault);
  Replace(records, "BUILDING_TEMPLATE",
          options.buildingTemplate ? "\"templates/ui/building_locked_popup.json\"" : "null");
  hx::ContentRoot& files = assets_.content();
  files.AddFile("records/test/records.json", records);
  files.AddFile("templates/test/broken_popup.json", R"({"root": {"name": "Not a popup"}})");
  files.AddFile("templates/test/airport_popup.json", ScalePopup("airport_popup", 0, "Airport popup"));
  files.AddFile("templates/test/shop_popup.json", ScalePopup("shop_popup", 1, "Shop popup"));
  files.AddFile("templates/test/shop_popup_2.json", ScalePopup("shop_popup", 1, "Second shop popup"));
  files.AddFile("templates/test/cheat_popup.json", ScalePopup("cheat_popup", 2, "Cheat popup"));
  std::string scene = SceneText();
  Replace(scene, "COST", std::to_string(options.unlockCost));
  Replace(scene, "MULT", std::to_string(options.unlockMult));
  Replace(scene, "TUTORIAL", options.showTutorial ? "true" : "false");
  files.AddFile(kScene, scene);
  rig_.Load(kScene, [this](hx::Scene& s) { return assets_.LoadScene(s, kScene); });
  hx::Screen::SetSize(540, 960);
  ui_ = std::make_unique<hx::UiSystem>(rig_.engine());
}

void PopupFixture::Frame(float dt) { rig_.engine().Frame(dt); }

void PopupFixture::Frames(int n, float dt) {
  for (int i = 0; i < n; ++i) Frame(dt);
}

void PopupFixture::Seconds(float seconds) { Frames(static_cast<int>(seconds * 60 + 0.5f)); }

ApplicationContext* PopupFixture::ctx() const { return rig_.engine().scene().FindObjectOfType<ApplicationContext>(); }

PopupWindowController* PopupFixture::popups() const {
  return rig_.engine().scene().FindObjectOfType<PopupWindowController>();
}

CurrencyModel& PopupFixture::cash() const { return ctx()->model->balanceModel.cashModel; }

BuildingView* PopupFixture::building(const std::string& name) const {
  hx::GameObject* go = rig_.engine().scene().Find(name);
  return go ? go->GetComponent<BuildingView>() : nullptr;
}

hx::GameObject* PopupFixture::courier() const { return rig_.engine().scene().Find("Courier"); }

BuildingLockedPopupWindow* PopupFixture::buildingPopup() const {
  return popups() ? popups()->GetActiveBuildingPopup() : nullptr;
}

std::vector<PopupWindowBase*> PopupFixture::openPopups() const {
  std::vector<PopupWindowBase*> out;
  PopupWindowController* controller = popups();
  if (!controller) return out;
  for (hx::Transform* child : controller->transform().children()) {
    // A destroyed popup can still be listed as a child until its frame ends. One whose hide
    // animation is still running is not destroying yet and so is counted.
    if (child->gameObject().destroying()) continue;
    if (auto* popup = child->gameObject().GetComponent<PopupWindowBase>()) out.push_back(popup);
  }
  return out;
}

// The courier jumps straight there, touching nothing on the way. The building must exist in the
// scene, as the lookup is not checked.
void PopupFixture::WalkInto(const std::string& buildingName) {
  courier()->transform().SetPosition(building(buildingName)->transform().position());
}

void PopupFixture::WalkOut() { courier()->transform().SetPosition({0, 0, -50}); }

// The element needs a RectTransform on its own object. Its centre is taken now, so a popup should
// have stopped moving first: a rect from (100, 200) with size (80, 40) is tapped at (140, 220).
// The release is set one frame after the press, so the tap takes two frames to play out.
void PopupFixture::Tap(hx::Component& element) {
  auto* rect = element.GetComponent<hx::RectTransform>();
  const hx::Rect r = rect->worldRect();
  const hx::Vec2 at = r.min + r.size * 0.5f;
  hx::ScriptedInput& input = rig_.script();
  input.Down(input.frame(), 0, at).Up(input.frame() + 1, 0, at);
}

}  // namespace hexpress::test
