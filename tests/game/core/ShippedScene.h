// The shipped game scene loaded for tests of what the content carries: every type the game
// registers (and the engine's physics, UI and render types) is known first, so a load that
// reports an error line means the content is wrong.
#pragma once

#include <string>

#include "engine/core/Scene.h"
#include "engine/data/AssetDatabase.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RegisterUiTypes.h"
#include "game/RegisterGameTypes.h"

namespace hexpress::test {

inline const std::string& ShippedContent() {
  static const std::string dir = std::string(HX_SOURCE_DIR) + "/content";
  return dir;
}

inline bool LoadShippedScene(hx::AssetDatabase& assets, hx::Scene& scene) {
  hx::RegisterPhysicsTypes();
  hx::RegisterUiTypes();
  hx::RegisterRenderTypes();
  RegisterGameTypes();
  return assets.LoadScene(scene, "scenes/game.json");
}

}  // namespace hexpress::test
