// The test city: records, templates and the scene, built in code.
#include "tests/game/units/UnitsFixture.h"

#include "engine/core/Api.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Layers.h"
#include "game/economy/BalanceController.h"
#include "game/economy/CashCurrencyController.h"
#include "game/economy/GemCurrencyController.h"
#include "game/units/GameUnitFactory.h"
#include "game/units/ParcelController.h"
#include "game/units/SpinLimiter.h"
#include "tests/game/units/TestSkins.h"

namespace hexpress::test {
namespace {

// A unit body with all seven nodes, a recording body animation and, for enemies, the
// trigger volume that traps are found with.
void BuildUnitSkin(hx::Template& t, const char* name, bool enemyTrigger) {
  // Keeps the default hand and parcel offsets. The animation goes on the skin's root, and
  // RecordingAnimation::Say relies on that to find the unit's name one level up.
  hx::GameObject& root = BuildSkinNodes(t, name);
  root.AddComponent<RecordingAnimation>();
  if (enemyTrigger) AddEnemyTrigger(root);
}

// Makes a loose piece of money as a single root object. Tag, body, collider and currency component
// all sit on that root, and UnitsFixture::Pieces finds pieces by the tag there.
template <class Currency>
void BuildPiece(hx::Template& t, const char* name) {
  hx::GameObject* root = t.storage().CreateObject(name);
  root->SetTag("Currency");
  root->AddComponent<hx::Rigidbody>();
  root->AddComponent<hx::BoxCollider>()->SetSize({0.5f, 0.12f, 0.5f});
  root->AddComponent<Currency>();
  root->AddComponent<SpinLimiter>();
}

// The enemies of a parcel kind are not set here; the TestContent constructor assigns them once the
// unit records are filled.
void Parcel(ParcelConfig& c, const char* id, const hx::Template* skin, int32_t cost, int32_t sprite) {
  c.ID = id;
  c.skin = skin;
  c.cost = cost;
  c.spriteID = sprite;
  c.SetIdentity(id, std::string("records/parcels/") + id + ".json");
}

void Currency(CurrencyConfig& c, const char* id, const hx::Template* skin, int32_t sprite) {
  c.ID = id;
  c.skin = skin;
  c.spriteID = sprite;
  c.playerPrefsKey = std::string("test_") + id;
  c.defaultAmount = "0";
  // The currencies share one file path and differ after the #: cash gets
  // records/currencies.json#cash, where units and parcels get a path each.
  c.SetIdentity(id, std::string("records/currencies.json#") + id);
}

}  // namespace

// The parent of the skin is the unit object, so the line carries the unit's name, as in "anim
// Courier get parcel", whichever skin it wears. A skin without a parent is written as "?".
void RecordingAnimation::Say(const std::string& what) const {
  hx::Transform* parent = transform().parent();
  hx::Log("anim " + (parent ? parent->gameObject().name() : std::string("?")) + " " + what);
}

// Fills the templates first and then the records that refer to them. Records hold addresses of
// sibling members, such as &courierSkin or &enemyA, so the object has to stay where it was
// constructed for as long as a scene uses it.
TestContent::TestContent() {
  BuildUnitSkin(courierSkin, "CourierSkin", false);
  BuildUnitSkin(otherCourierSkin, "OtherCourierSkin", false);
  BuildUnitSkin(unitSkin, "UnitSkin", false);
  BuildUnitSkin(enemySkin, "EnemySkin", true);
  boxSkin.storage().CreateObject("BoxParcel")->AddComponent<ParcelController>();
  envelopeSkin.storage().CreateObject("EnvelopeParcel")->AddComponent<ParcelController>();
  BuildPiece<CashCurrencyController>(coinSkin, "Coin");
  BuildPiece<GemCurrencyController>(gemSkin, "Gem");
  hx::GameObject* icon = radarIcon.storage().CreateObject("RadarIcon");
  auto* settings = icon->AddComponent<RecordingRadarIcon>();
  settings->vis = Child(radarIcon.storage(), *icon, "Vis");

  Unit(courier, "courier", &courierSkin, 5);
  Unit(otherCourier, "other_courier", &otherCourierSkin, 8);
  Unit(sender, "sender", &unitSkin, 0);
  Unit(receiver, "receiver", &unitSkin, 0);
  Unit(policeman, "policeman", &unitSkin, 3);
  Unit(enemyA, "enemy_a", &enemySkin, 3);
  Unit(enemyB, "enemy_b", &enemySkin, 3);
  Parcel(box, "box", &boxSkin, 3, 3);
  Parcel(envelope, "envelope", &envelopeSkin, 2, 4);
  // Shares the box's skin but has its own ID, cost and sprite. Build leaves it out of
  // parcelConfigs.
  Parcel(stray, "stray", &boxSkin, 1, 5);
  // One enemy record for the box and two for the envelope, so the two kinds can be told apart by
  // the enemies they name.
  box.enemyConfigs = {&enemyA};
  envelope.enemyConfigs = {&enemyA, &enemyB};
  Currency(cash, "cash", &coinSkin, 0);
  Currency(gems, "gems", &gemSkin, 1);
  // No template is built for this currency, so its skin stays null.
  Currency(parcels, "parcels", nullptr, 2);
}

TestContent::~TestContent() = default;

UnitsFixture::UnitsFixture(SceneOptions opts) : options(std::move(opts)) {}

UnitsFixture::~UnitsFixture() = default;

void UnitsFixture::Load() {
  // The builder captures this: a build reads options and content as they are at that moment and
  // writes scene_. Change options before calling Load.
  rig_.Load("scenes/test_units.json", [this](hx::Scene& scene) { return Build(scene); });
}

void UnitsFixture::Frame(float dt) { rig_.engine().Frame(dt); }
void UnitsFixture::Frames(int n, float dt) {
  for (int i = 0; i < n; ++i) Frame(dt);
}

// Looks at root objects only, so a parcel hanging on a unit's node is not counted as a flight.
// Roots already being destroyed are skipped, as they can still be in the list.
std::vector<ParcelController*> UnitsFixture::Flights() const {
  std::vector<ParcelController*> out;
  for (hx::GameObject* root : rig_.engine().scene().roots())
    if (auto* flight = root->GetComponent<ParcelController>(); flight && !root->destroying()) out.push_back(flight);
  return out;
}

std::vector<hx::GameObject*> UnitsFixture::Pieces() const {
  std::vector<hx::GameObject*> out;
  for (hx::GameObject* root : rig_.engine().scene().roots())
    if (root->CompareTag("Currency")) out.push_back(root);
  return out;
}

std::vector<EnemyView*> UnitsFixture::Enemies() const {
  std::vector<EnemyView*> out;
  rig_.engine().scene().FindObjectsOfType(out, true);
  return out;
}

// Null when the unit has no animation or one of another type, so check the result before using it.
// The answer belongs to the present skin and has to be asked for again after a skin change.
RecordingAnimation* UnitsFixture::AnimationOf(UnitView& unit) const {
  return dynamic_cast<RecordingAnimation*>(unit.unitAnimation.Get());
}

RecordingRadarIcon* UnitsFixture::IconOf(UnitView& unit) const {
  return dynamic_cast<RecordingRadarIcon*>(unit.RadarIcon());
}

bool UnitsFixture::Build(hx::Scene& scene) {
  // Build can run more than once for a fixture. Starting from an empty TestScene drops pointers
  // into the former scene and keeps the lists of senders, traps and the rest from growing with
  // each build.
  scene_ = TestScene{};
  // The batch stays open until the objects below are created and wired to each other; the token
  // goes back to EndBatch at the end.
  const size_t batch = scene.BeginBatch();

  hx::GameObject* root = scene.CreateObject("ApplicationContext");
  scene_.ctx = root->AddComponent<ApplicationContext>();
  auto* configs = root->AddComponent<GlobalConfigs>();
  scene_.model = root->AddComponent<GameModel>();
  scene_.view = root->AddComponent<GameView>();
  if (options.unitFactory) root->AddComponent<GameUnitFactory>();
  auto* settings = root->AddComponent<GameSettings>();

  hx::GameObject* controllerObject = scene.CreateObject("GameController");
  controllerObject->transform().SetPosition(options.controllerAt);
  scene_.controller = controllerObject->AddComponent<GameController>();
  auto* balance = controllerObject->AddComponent<BalanceController>();
  scene_.effect = controllerObject->AddComponent<EffectController>();
  scene_.controller->balanceController = balance;

  // The context is wired only now because its controller sits on an object created after it.
  ApplicationContext& ctx = *scene_.ctx;
  ctx.globalConfigs = configs;
  ctx.model = scene_.model;
  ctx.view = scene_.view;
  ctx.controller = scene_.controller;
  ctx.gameSettings = settings;
  settings->spawnEnemies = options.spawnEnemies;
  settings->showTutorial = options.showTutorial;
  configs->defaultPlayerConfig = &content.courier;
  // The kinds the game knows. They are pointers into content, which the fixture owns beside the
  // scene.
  configs->parcelConfigs = {&content.box, &content.envelope};
  BalanceModel& money = scene_.model->balanceModel;
  money.cashModel.SetConfig(&content.cash);
  money.gemModel.SetConfig(&content.gems);
  money.parcelsModel.SetConfig(&content.parcels);

  hx::GameObject* hudObject = scene.CreateObject("HUD");
  auto* hud = hudObject->AddComponent<GameHud>();
  hud->canvasParcelsRadar = Child(scene, *hudObject, "Radar");
  hud->uiRadarIcon = &content.radarIcon;
  scene_.view->gameHud = hud;

  auto* ground = scene.CreateObject("Ground")->AddComponent<hx::BoxCollider>();
  // A height of 2 around y -1 puts the top of the ground at 0, the level the units stand on by
  // default.
  ground->SetCenter({0, -1, 0});
  ground->SetSize({200, 2, 200});

  hx::GameObject* stickObject = scene.CreateObject("Stick");
  scene_.stick = stickObject->AddComponent<Joystick>();
  // The knob is a child of the base, so its local position is its offset from the base's centre.
  hx::GameObject* circle = Child(scene, *stickObject, "Base");
  scene_.stick->circle = circle;
  scene_.stick->dot = Child(scene, *circle, "Knob");
  scene_.stick->maxRadius = 100;

  hx::GameObject* courier = scene.CreateObject("Courier");
  courier->SetTag("Player");
  courier->transform().SetPosition(options.courierAt);
  scene_.courier = courier->AddComponent<PlayerView>();
  scene_.movement = courier->AddComponent<PlayerMovement>();
  scene_.movement->joystick = scene_.stick;
  courier->AddComponent<RecordingPop>();
  auto* body = courier->AddComponent<hx::Rigidbody>();
  // Kinematic and without gravity, so physics forces do not push the courier or pull it down; it
  // still has a body for its trigger volume.
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
  auto* reach = courier->AddComponent<hx::BoxCollider>();
  reach->SetIsTrigger(true);
  reach->SetCenter({0, 0.8f, 0});
  // Spans y 0 to 1.6 and reaches 0.6 to each side of the courier.
  reach->SetSize({1.2f, 1.6f, 1.2f});
  reach->SetLayer(layers::kCourier);
  scene_.view->player = courier;

  // Common part of senders, receivers and policemen: name, tag, place and a box from y 0.1 to 1.6,
  // just clear of the ground. The caller adds the view component and its records.
  auto unitObject = [&](const UnitSpec& spec, const char* tag) {
    hx::GameObject* go = scene.CreateObject(spec.name);
    go->SetTag(tag);
    go->transform().SetPosition(spec.position);
    auto* box = go->AddComponent<hx::BoxCollider>();
    box->SetCenter({0, 0.85f, 0});
    box->SetSize({1, 1.5f, 1});
    return go;
  };
  for (const UnitSpec& spec : options.senders) {
    auto* sender = unitObject(spec, "Sender")->AddComponent<SenderView>();
    sender->model.SetConfig(&content.sender);
    sender->model.SetHealth(100);
    // The kind is null unless the test names one in the spec.
    sender->parcelModel.SetConfig(spec.kind);
    sender->spawnParcelOnStart = spec.spawnParcelOnStart;
    scene_.senders.push_back(sender);
  }
  for (const UnitSpec& spec : options.receivers) {
    auto* receiver = unitObject(spec, "Receiver")->AddComponent<ReceiverView>();
    receiver->model.SetConfig(&content.receiver);
    receiver->parcelModel.SetConfig(spec.kind);
    scene_.receivers.push_back(receiver);
  }
  for (const UnitSpec& spec : options.policemen) {
    // Home is an object of its own, not a child of the policeman, so it stays in place when he
    // walks.
    hx::GameObject* home = scene.CreateObject(spec.name + " home");
    home->transform().SetPosition(spec.home);
    // Policemen carry the "Receiver" tag as well, so a lookup by that tag finds both; tell them
    // apart by component.
    auto* policeman = unitObject(spec, "Receiver")->AddComponent<PolicemanView>();
    policeman->model.SetConfig(&content.policeman);
    policeman->parcelModel.SetConfig(spec.kind);
    policeman->homeTarget = &home->transform();
    scene_.policemen.push_back(policeman);
  }
  for (hx::Vec3 at : options.spawnPoints) {
    hx::GameObject* point = scene.CreateObject("Spawn");
    point->transform().SetPosition(at);
    scene_.spawnPoints.push_back(&point->transform());
    // The view gets its own list of the points; the one in scene_ is for the tests.
    scene_.view->enemySpawnPoints.emplace_back(&point->transform());
  }
  for (hx::Vec3 at : options.traps) {
    hx::GameObject* trap = scene.CreateObject("Trap");
    trap->SetTag("Trap");
    trap->transform().SetPosition(at);
    auto* box = trap->AddComponent<hx::BoxCollider>();
    box->SetCenter({0, 0.3f, 0});
    // The box spans y 0 to 0.6, which covers the height of the enemies' foot trigger at 0.13 to
    // 0.39.
    box->SetSize({1.6f, 0.6f, 1.6f});
    scene_.traps.push_back(trap);
  }
  scene.EndBatch(batch);
  return true;
}

std::vector<std::string> Lines(const hx::LogCapture& log, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& line : log.Lines())
    if (line.text.rfind(prefix, 0) == 0) out.push_back(line.text);
  return out;
}

}  // namespace hexpress::test
