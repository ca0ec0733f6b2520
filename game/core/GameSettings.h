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
  void Awake() override;

  static void Describe(auto& t) {
    t.Field("targetFrameRate", &GameSettings::targetFrameRate, {1, 1000});
    t.Field("showCheatPanel", &GameSettings::showCheatPanel);
    t.Field("showTutorial", &GameSettings::showTutorial);
    t.Field("testDeviceAnyCase", &GameSettings::testDeviceAnyCase);
    t.Field("englishInAnyCase", &GameSettings::englishInAnyCase);
    t.Field("testAdsInAnyCase", &GameSettings::testAdsInAnyCase);
    t.Field("spawnEnemies", &GameSettings::spawnEnemies);
  }
};

}  // namespace hexpress
