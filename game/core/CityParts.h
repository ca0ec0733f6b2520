// CityParts: which cities a load of the game scene builds before its first frame. Each city's
// units and buildings, and its tile group, are "deferred" entries of the scene: a load builds
// the whole of the city a start shows, and of the others only their roots (their CityView),
// inactive; the rest of them comes in the frames after the first, or at once when a flight
// shows one first. A start then pays for one city instead of three.
#pragma once

#include <string>

namespace hx {
class AssetDatabase;
}

namespace hexpress {

class CityConfig;
class GlobalConfigs;

// The city a start shows: the stored one (`stored`, an ID) when it is a playable city of
// `configs`, else the default. `known` tells whether `stored` named a city of the game at all.
const CityConfig* CityShownAtStart(const GlobalConfigs& configs, const std::string& stored, bool* known = nullptr);

// From now on, loads through `assets` hold back the parts of every city but the one shown.
void HoldHiddenCities(hx::AssetDatabase& assets);

}  // namespace hexpress
