// CityView: the scene root of one city's tiles and buildings. Only the current city's view
// is active; which city a view holds is told by its model's record ID.
#pragma once

#include "game/core/CityModel.h"
#include "game/core/GameElement.h"

namespace hexpress {

class CityView : public GameElement {
  HX_TYPE(CityView, GameElement)

 public:
  CityModel model;  // with its record, from the scene

  static void Describe(auto& t) { t.Field("model", &CityView::model); }
};

}  // namespace hexpress
