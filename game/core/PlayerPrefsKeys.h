// Names of the stored settings that the game's own code owns. Keys that come from records
// (a currency's playerPrefsKey, a building's ID) live in those records instead; all of them
// share one namespace, so content must keep them distinct from these.
#pragma once

#include <string_view>

namespace hexpress {

struct PlayerPrefsKeys {
  // 1 plus the number of buildings bought; 1 when absent.
  static constexpr std::string_view licenceNumberKey = "licence_number";
  // The ID of the city being played; the default city's ID when absent.
  static constexpr std::string_view currentCityKey = "current_city";
  // 1 while the first-run tutorial is still due, 0 once a parcel was delivered.
  static constexpr std::string_view tutorialStatus = "tutorial_status";
  // 1 while the music plays, 0 once the player switched it off; 1 when absent.
  static constexpr std::string_view musicOn = "music_on";
  // 1 while the sound effects play, 0 once the player switched them off; 1 when absent.
  static constexpr std::string_view soundsOn = "sounds_on";
  // Seconds of rented courier left, never below 0; 0 when absent.
  static constexpr std::string_view boostTimeLeft = "BoostTimeLeft";
};

}  // namespace hexpress
