// The test game scene, its stand-in partner controllers and the store in a temporary folder.
#include "tests/game/core/GameHarness.h"

#include <cstdio>

#include "engine/core/Scene.h"
#include "game/ui/ButtonAnimation.h"
#include "game/units/GameUnitFactory.h"

namespace hexpress::test {

namespace {
// %g drops trailing zeros, so whole numbers print as "(1, 5, 3)". The delivery test compares this
// text exactly, so another format would break it.
std::string Vec(hx::Vec3 v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%g, %g, %g)", static_cast<double>(v.x), static_cast<double>(v.y),
                static_cast<double>(v.z));
  return buf;
}

// Fills a record in code as loaded data would: the ID is used both as the field and as the
// record's identity, whose path has the form file#id.
void Currency(CurrencyConfig& c, const char* id, const char* key, const char* defaultAmount, int32_t sprite) {
  c.ID = id;
  c.playerPrefsKey = key;
  c.defaultAmount = defaultAmount;
  c.spriteID = sprite;
  c.SetIdentity(id, std::string("records/currencies.json#") + id);
}

void City(CityConfig& c, const char* id, bool comingSoon, hx::Vec3 airport) {
  c.ID = id;
  c.isComingSoon = comingSoon;
  c.airportPlayerPosition = airport;
  c.SetIdentity(id, std::string("records/cities.json#") + id);
}
}  // namespace

// The tests rely on these values: they preset "test_parcels" in the store, name the cities by ID,
// and expect five cash pieces because the box costs 5. All default amounts are 0, so counters
// start from nothing unless a test stores something.
TestContent::TestContent() {
  Currency(cash, "cash", "test_cash", "0", 0);
  Currency(gems, "gems", "test_gems", "0", 1);
  Currency(parcels, "parcels", "test_parcels", "0", 2);
  City(city1, "city_1", false, {10, 0, 0});
  City(city2, "city_2", false, {20, 0, 0});
  City(soon, "city_soon", true, {30, 0, 0});
  parcel.ID = "box";
  parcel.cost = 5;
  parcel.SetIdentity("box", "records/parcels.json#box");
}

// Stands in for the flying pieces with a single log line and then ends without waiting; co_return
// is what makes the function a coroutine. Tests match the wording, including the "effect cash" and
// "effect gems" beginnings. A missing record or target is written as "none" or "nothing" and not
// dereferenced.
hx::Routine RecordingEffect::CoroutineInstantiateEffect(const CurrencyConfig* config, int32_t pieces, hx::Vec3 position,
                                                        hx::Ref<hx::Transform> objectToLookAt) {
  hx::Log("effect " + (config ? config->ID : std::string("none")) + " x" + std::to_string(pieces) + " at " +
          Vec(position) + " toward " + (objectToLookAt ? objectToLookAt->name() : std::string("nothing")));
  co_return;
}

// Subscribes during creation, so that it hears changes the controller makes while starting up. It
// can find the controller although its own object is created first, because Build creates
// everything in one batch.
void TutorialChangeProbe::Awake() {
  if (auto* controller = gameObject().scene().FindObjectOfType<GameController>())
    controller->ON_TUTORIAL_CHANGED.Add([this](bool value) { changes.push_back(value); });
}

// Only keeps the options. The scene is built in Load, which leaves tests room to fill the store
// first.
GameHarness::GameHarness(SceneOptions opts) : options(opts) {}

// The scene goes before the parcel it was handed.
GameHarness::~GameHarness() { rig_.Close(); }

void GameHarness::ReopenStore() { rig_.ReopenStore(); }

void GameHarness::Load() {
  // The builder runs again when the controller reloads the scene, so it captures the harness and
  // refills scene_ each time.
  rig_.Load("scenes/test_game.json", [this](hx::Scene& scene) { return Build(scene); });
}

void GameHarness::Restart() {
  // The old scene is closed before the store is reopened, and the new one is built last, so it can
  // learn about the past only from what was saved.
  rig_.Close();
  rig_.ReopenStore();
  Load();
}

void GameHarness::Frame(float dt) { rig_.engine().Frame(dt); }

// Calls the controller's handler directly, without a courier or a parcel in the scene, so a scene
// must be loaded. The same parcel model is reused for every delivery.
void GameHarness::Deliver(hx::Vec3 position) {
  parcel_.SetConfig(&content.parcel);
  scene_.controller->OnParcelDeliveredFireEvent(&parcel_, position);
}

bool GameHarness::Build(hx::Scene& scene) {
  // Drops the pointers into the previous scene. Without this a reload would also append to
  // cityViews, and the indexes used by tests would point at old views.
  scene_ = GameScene{};
  // Holds back the creation steps until EndBatch, so that components can be added first and
  // connected afterwards.
  const size_t batch = scene.BeginBatch();
  scene_.probe = scene.CreateObject("Probe")->AddComponent<TutorialChangeProbe>();

  hx::GameObject* counters = scene.CreateObject("Balance");
  scene_.balanceView = counters->AddComponent<BalanceView>();
  // Creates one counter label as a child of the balance object, with the components the counters
  // work with.
  auto label = [&](const char* name) {
    hx::GameObject* go = scene.CreateObject(name, &counters->transform());
    go->AddComponent<hx::RectTransform>();
    auto* l = go->AddComponent<hx::Label>();
    go->AddComponent<ButtonAnimation>();
    return l;
  };
  scene_.cashIcon = label("Cash icon");
  scene_.cashText = label("Cash");
  scene_.gemIcon = label("Gem icon");
  scene_.gemText = label("Gems");
  scene_.parcelsIcon = label("Parcels icon");
  scene_.parcelsText = label("Parcels");
  // The label fields are set by name through the type information, in the same way the scene's
  // private tutorial flag is set further down.
  const hx::TypeInfo& viewType = hx::TypeInfoOf<BalanceView>();
  auto setLabel = [&](const char* field, hx::Label* l) {
    *static_cast<hx::Ref<hx::Label>*>(viewType.FindField(field)->address(scene_.balanceView)) = l;
  };
  setLabel("_cashIconText", scene_.cashIcon);
  setLabel("_cashText", scene_.cashText);
  setLabel("_gemIconText", scene_.gemIcon);
  setLabel("_gemText", scene_.gemText);
  setLabel("_parcelsDeliveredIconText", scene_.parcelsIcon);
  setLabel("_parcelsDeliveredText", scene_.parcelsText);

  hx::GameObject* root = scene.CreateObject("ApplicationContext");
  scene_.ctx = root->AddComponent<ApplicationContext>();
  scene_.configs = root->AddComponent<GlobalConfigs>();
  scene_.model = root->AddComponent<GameModel>();
  scene_.view = root->AddComponent<GameView>();
  root->AddComponent<GameUnitFactory>();
  scene_.settings = root->AddComponent<GameSettings>();

  hx::GameObject* controllerObject = scene.CreateObject("GameController");
  scene_.controller = controllerObject->AddComponent<GameController>();
  scene_.balance = controllerObject->AddComponent<BalanceController>();
  // Each optional part that is switched off leaves its pointer in scene_ null, and that null is
  // passed on to the controller below.
  if (options.withEffect) scene_.effect = controllerObject->AddComponent<RecordingEffect>();
  if (options.withTutorial) scene_.tutorial = scene.CreateObject("Tutorial")->AddComponent<RecordingTutorial>();
  if (options.withPopups) scene_.popups = scene.CreateObject("Popups")->AddComponent<RecordingPopups>();
  scene_.player = scene.CreateObject("Player");

  hx::GameObject* hud = scene.CreateObject("HUD");
  scene_.hud = hud->AddComponent<GameHud>();
  scene_.topScreenElements = scene.CreateObject("Top", &hud->transform())->AddComponent<hx::RectTransform>();
  // A known starting position, against which the tests can tell a lifted HUD from an untouched
  // one.
  scene_.topScreenElements->SetAnchoredPosition(kTopHudStart);
  scene_.hud->topScreenElements = scene_.topScreenElements;
  hx::GameObject* shop = scene.CreateObject("Shop button", &hud->transform());
  shop->AddComponent<hx::RectTransform>();
  scene_.shopButton = shop->AddComponent<hx::Button>();
  scene_.hud->openShopButton = scene_.shopButton;

  hx::GameObject* cities = scene.CreateObject("Cities");
  // This order fixes the indexes that tests use: 0 is city_1, 1 is city_2 and 2 is city_soon.
  for (const CityConfig* city : {&content.city1, &content.city2, &content.soon}) {
    auto* view = scene.CreateObject("City " + city->ID, &cities->transform())->AddComponent<CityView>();
    view->model.SetConfig(city);
    scene_.cityViews.push_back(view);
  }

  ApplicationContext& ctx = *scene_.ctx;
  ctx.globalConfigs = scene_.configs;
  ctx.model = scene_.model;
  ctx.view = scene_.view;
  ctx.controller = scene_.controller;
  ctx.gameSettings = scene_.settings;

  // The options have to be set before EndBatch, since the controller decides about the tutorial
  // during creation.
  scene_.settings->showTutorial = options.showTutorial;
  scene_.settings->showCheatPanel = options.showCheatPanel;
  // The records belong to the harness and are used by address; a test compares the default model's
  // record with &content.city1.
  scene_.configs->cityConfigs = {&content.city1, &content.city2, &content.soon};
  scene_.configs->defaultCityConfig = &content.city1;

  BalanceModel& balance = scene_.model->balanceModel;
  balance.cashModel.SetConfig(&content.cash);
  balance.gemModel.SetConfig(&content.gems);
  balance.parcelsModel.SetConfig(&content.parcels);
  balance.gemMilestone = options.gemMilestone;

  scene_.view->player = scene_.player;
  scene_.view->gameHud = scene_.hud;
  for (CityView* view : scene_.cityViews) scene_.view->cityViews.emplace_back(view);

  // The references may be null here when the matching option is off.
  GameController& controller = *scene_.controller;
  controller.balanceController = scene_.balance;
  controller.tutorialController = scene_.tutorial;
  controller.popupWindowController = scene_.popups;
  // The scene's value of a private field, set the way scene data sets it.
  *static_cast<bool*>(hx::TypeInfoOf<GameController>().FindField("_isTutorial")->address(&controller)) =
      options.sceneIsTutorial;

  // Must stay last: the creation steps run from here and read the references, options and records
  // set above. Anything assigned later would be missed by them.
  scene.EndBatch(batch);
  return true;
}

}  // namespace hexpress::test
