// HexagonView: sits on the parent of every city's tile group and shows only the tiles of the
// current city. Each direct child is one tile group whose root carries a CityView naming its
// city; several groups may name the same city and then show together. Each group may
// carry its own GroundController; asked to change the ground, the view passes it on to the
// groups on show, so the cheat panel's button changes the grass of the city in play.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/core/CityModel.h"
#include "game/core/CityView.h"
#include "game/core/ControllerInterfaces.h"
#include "game/core/GameElement.h"

namespace hexpress {

class HexagonView : public GameElement, public GroundTextureSwitch {
  HX_TYPE(HexagonView, GameElement)

 public:
  std::vector<hx::Ref<CityView>> _cityHexagones;  // filled on the first frame

  // Appends the CityView of every direct child, in child order; a child without one is
  // skipped with an error line (it would otherwise be an entry that names no city).
  void GetHexagones();
  // Shows the groups of `currentCityModel` and hides the others.
  void UpdateHexagon(CityModel& currentCityModel);
  // The next texture on the ground of every tile group on show.
  void ChangeTexture() override;

  void Start() override;

  static void Describe(auto& t) { t.Field("_cityHexagones", &HexagonView::_cityHexagones); }
};

}  // namespace hexpress
