// WeaponSkinSettings: sits on the root of every weapon skin template and names the skin's
// muzzles (one bullet leaves each per volley, in list order) and its cartridge points.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace hexpress {

class WeaponSkinSettings : public hx::Component {
  HX_TYPE(WeaponSkinSettings, hx::Component)

 public:
  std::vector<hx::Ref<hx::Transform>> bulletNodes;
  std::vector<hx::Ref<hx::Transform>> catridgeNodes;  // read by nothing yet

  const std::vector<hx::Ref<hx::Transform>>& GetBulletNodes() const { return bulletNodes; }
  const std::vector<hx::Ref<hx::Transform>>& GetCatridgeNodes() const { return catridgeNodes; }

  static void Describe(auto& t) {
    t.Field("bulletNodes", &WeaponSkinSettings::bulletNodes);
    t.Field("catridgeNodes", &WeaponSkinSettings::catridgeNodes);
  }
};

}  // namespace hexpress
