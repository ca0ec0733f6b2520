// GameSettings: the switches a content author flips in the scene (frame rate, cheat panel,
// tutorial, enemies). Only the frame rate is acted on here; the others are read where they
// matter.
#pragma once

#include <cstdint>

#include "game/core/GameElement.h"

namespace hexpress {

class GameSettings : public GameElement {
  HX_TYPE(GameSettings, GameElement)

 public:
  int32_t targetFrameRate = 60;
  bool showCheatPanel = false;  // three fingers held open the cheat popup
  bool showTutorial = false;    // the first-run tutorial may run
  bool testDeviceAnyCase = false;
  bool englishInAnyCase = false;
  bool testAdsInAnyCase = false;
  bool spawnEnemies = false;  // a picked-up parcel calls up an enemy

  // Asks the platform for targetFrameRate; nothing else in the game sets the frame rate.
  // Turns the cheat panel on when the program was started with it (--cheats).
  void Awake() override;

  // The command line's say over the cheat panel, for every scene this run loads: the
  // shipped scene keeps the panel off, since a hand gripping a phone can hold three fingers
  // by accident and the panel wipes progress.
  static void SetCheatPanelFromCommandLine(bool on) { cheatPanelFromCommandLine_ = on; }
  static bool CheatPanelFromCommandLine() { return cheatPanelFromCommandLine_; }

  static void Describe(auto& t) {
    t.Field("targetFrameRate", &GameSettings::targetFrameRate, {1, 1000});
    t.Field("showCheatPanel", &GameSettings::showCheatPanel);
    t.Field("showTutorial", &GameSettings::showTutorial);
    t.Field("testDeviceAnyCase", &GameSettings::testDeviceAnyCase);
    t.Field("englishInAnyCase", &GameSettings::englishInAnyCase);
    t.Field("testAdsInAnyCase", &GameSettings::testAdsInAnyCase);
    t.Field("spawnEnemies", &GameSettings::spawnEnemies);
  }

 private:
  static inline bool cheatPanelFromCommandLine_ = false;
};

}  // namespace hexpress
