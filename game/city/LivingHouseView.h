// LivingHouseView: a house people live in; decoration, never for sale. Outside the tutorial
// it shows its one skin with the spring-back; while the tutorial runs it is left as the
// scene has it.
#pragma once

#include "game/city/BuildingView.h"

namespace hexpress {

class LivingHouseView : public BuildingView {
  HX_TYPE(LivingHouseView, BuildingView)

 public:
  void SetBuilding() override;
};

}  // namespace hexpress
