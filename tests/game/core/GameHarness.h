// A small game scene built in code, the way the content's scene is laid out: the HUD with
// the balance counters (first, so they hear the start-up load), the composition root, the
// game controller with the balance controller and a recording effect component, a recording
// tutorial controller and popup controller, a courier and three city views. The engine runs
// with scripted input and a tween system. The store is a real SQLite file in a temporary folder; Restart() closes the
// engine and the store and opens both again, as a new run of the game would.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Label.h"
#include "game/core/ApplicationContext.h"
#include "game/core/Configs.h"
#include "game/core/ControllerInterfaces.h"
#include "game/core/ParcelModel.h"
#include "game/core/PopupWindowOpener.h"
#include "game/economy/BalanceController.h"
#include "game/economy/BalanceView.h"
#include "tests/support/EngineRig.h"

namespace hexpress::test {

// Records the test scene names; owned here as the content loader owns the real ones.
struct TestContent {
  CurrencyConfig cash, gems, parcels;
  CityConfig city1, city2, soon;
  ParcelConfig parcel;
  TestContent();
};

struct SceneOptions {
  bool showTutorial = true;
  bool showCheatPanel = true;
  bool sceneIsTutorial = false;  // the scene's starting value of the tutorial flag
  int32_t gemMilestone = 3;
  bool withEffect = true;
  bool withTutorial = true;
  bool withPopups = true;
};

// Writes each launch into the log, so tests see it in order with everything else.
class RecordingEffect : public hx::Component, public CurrencyEffectLauncher {
  HX_TYPE(RecordingEffect, hx::Component)

 public:
  hx::Routine CoroutineInstantiateEffect(const CurrencyConfig* config, int32_t pieces, hx::Vec3 position,
                                         hx::Ref<hx::Transform> objectToLookAt) override;
};

class RecordingTutorial : public hx::Component, public TutorialCanvasSwitch {
  HX_TYPE(RecordingTutorial, hx::Component)

 public:
  int visibilityCalls = 0;
  bool canvasVisible = false;
  void TutorialCanvasVisibility(bool visible) override {
    ++visibilityCalls;
    canvasVisible = visible;
  }
  void OnDisable() override {
    if (!destroying()) hx::Log("tutorial controller disabled");
  }
};

class RecordingPopups : public PopupWindowOpener {
  HX_TYPE(RecordingPopups, PopupWindowOpener)

 public:
  std::vector<std::string> opened;
  void ShowWindow(const std::string& id) override { opened.push_back(id); }
  void ShowBuildingLockedPopup(ModelRef<BuildingModel> /*model*/) override { opened.push_back("(building)"); }
  void HideBuildingLockedPopup() override {}
};

// Subscribes to the tutorial change in its own creation step, ahead of the controller's,
// so the change made during start-up can be seen.
class TutorialChangeProbe : public hx::Component {
  HX_TYPE(TutorialChangeProbe, hx::Component)

 public:
  std::vector<bool> changes;
  void Awake() override;
};

// Pointers into the scene as it was last loaded.
struct GameScene {
  ApplicationContext* ctx = nullptr;
  GameController* controller = nullptr;
  BalanceController* balance = nullptr;
  GameModel* model = nullptr;
  GameView* view = nullptr;
  GameSettings* settings = nullptr;
  GlobalConfigs* configs = nullptr;
  RecordingEffect* effect = nullptr;
  RecordingTutorial* tutorial = nullptr;
  RecordingPopups* popups = nullptr;
  TutorialChangeProbe* probe = nullptr;
  hx::GameObject* player = nullptr;
  std::vector<CityView*> cityViews;  // city1, city2, soon
  GameHud* hud = nullptr;
  hx::Button* shopButton = nullptr;
  BalanceView* balanceView = nullptr;
  // The counters' labels: cash, gems, parcels; numbers and icons.
  hx::Label* cashText = nullptr;
  hx::Label* cashIcon = nullptr;
  hx::Label* gemText = nullptr;
  hx::Label* gemIcon = nullptr;
  hx::Label* parcelsText = nullptr;
  hx::Label* parcelsIcon = nullptr;
  hx::RectTransform* topScreenElements = nullptr;  // starts at kTopHudStart
};

inline constexpr hx::Vec2 kTopHudStart{0, 150};

class GameHarness {
 public:
  explicit GameHarness(SceneOptions options = {});
  ~GameHarness();
  GameHarness(const GameHarness&) = delete;
  GameHarness& operator=(const GameHarness&) = delete;

  // Loads the scene: every creation and enable step runs.
  void Load();
  void Frame(float dt = 1.0f / 60);
  // Closes the engine and the store, reopens the store from its file, loads the scene.
  void Restart();
  // Opens the store again from its file without touching the scene.
  void ReopenStore();

  hx::Settings& store() { return rig_.store(); }
  const std::string& storeDir() const { return rig_.storeDir(); }
  hx::Engine& engine() { return rig_.engine(); }
  GameScene& s() { return scene_; }
  // Input comes from this timeline from the next frame on (each load installs it afresh).
  hx::ScriptedInput& script() { return rig_.script(); }
  // One delivery of the test parcel at `position`, as a parcel flight reports it.
  void Deliver(hx::Vec3 position = {1, 2, 3});

  TestContent content;
  SceneOptions options;

 private:
  bool Build(hx::Scene& scene);

  hx::test::EngineRig rig_{"hexpress-game-test-", {.physics = false, .tweens = true}};
  GameScene scene_;
  ParcelModel parcel_;  // the parcel of every delivery
};

}  // namespace hexpress::test
