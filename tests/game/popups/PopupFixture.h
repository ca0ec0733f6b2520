// A small game scene read from scene data held in memory, beside the real content folder:
// the composition root with the balance, the game controller, a popup canvas with the real
// popup controller and the game's own building-locked popup template, test popups that
// grow in (one per scale animation of the game's popups), buildings with sites and skins,
// and a courier that walks by its transform. The engine runs physics, tweens, the UI and
// scripted input; the store is a real one in a temporary folder, kept across loads.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/ui/UiSystem.h"
#include "game/city/BuildingView.h"
#include "game/core/ApplicationContext.h"
#include "game/ui/BuildingLockedPopupWindow.h"
#include "game/ui/PopupWindowBase.h"
#include "game/ui/PopupWindowController.h"
#include "tests/support/EngineRig.h"

namespace hexpress::test {

// A popup that grows in and shrinks away with one of the game's scale animations, and
// writes its life into the log.
class TestScalePopup : public PopupWindowBase {
  HX_TYPE(TestScalePopup, PopupWindowBase)

 public:
  int32_t animation = 0;  // 0 airport, 1 equipment shop, 2 cheat
  int hideCompletions = 0;

  void OnShow() override;
  void PlayShowAnimation() override;
  void PlayHideAnimation() override;
  void OnHideAnimationComplete() override;
  const PopupScaleAnimation& Animation() const;

  static void Describe(auto& t) {
    PopupWindowBase::Describe(t);
    t.Field("animation", &TestScalePopup::animation);
  }
};

// What scene the fixture builds.
struct PopupSceneOptions {
  std::string cashDefault = "0";
  bool showTutorial = false;
  int32_t unlockCost = 100;      // the balance's _defaultBuildingUnlockCost
  float unlockMult = 1.05f;      // its _buildingUnlockMult
  bool buildingTemplate = true;  // the popup config names the building-locked template
};

class PopupFixture {
 public:
  explicit PopupFixture(PopupSceneOptions options = {});
  ~PopupFixture();

  // (Re)starts the engine and loads the scene, as a new run of the game would.
  void Load();
  void Frame(float dt = 1.0f / 60);
  void Frames(int n, float dt = 1.0f / 60);
  void Seconds(float seconds);

  hx::Settings& store() { return rig_.store(); }
  hx::Engine& engine() { return rig_.engine(); }
  hx::ScriptedInput& script() { return rig_.script(); }

  ApplicationContext* ctx() const;
  PopupWindowController* popups() const;
  CurrencyModel& cash() const;
  BuildingView* building(const std::string& name) const;
  hx::GameObject* courier() const;
  // The building-locked popup open now, or nullptr.
  BuildingLockedPopupWindow* buildingPopup() const;
  // Every popup below the controller that is not on its way out.
  std::vector<PopupWindowBase*> openPopups() const;

  // Puts the courier at the building's centre (into its trigger volume), or far away.
  void WalkInto(const std::string& buildingName);
  void WalkOut();
  // Presses and releases a finger on a UI element's centre, through the input system.
  void Tap(hx::Component& element);

  PopupSceneOptions options;

 private:
  hx::AssetDatabase assets_;
  hx::test::EngineRig rig_{"hexpress-popup-test-", {.physics = true, .tweens = true}};
  std::unique_ptr<hx::UiSystem> ui_;
};

}  // namespace hexpress::test
