// The shipped radar icon: the template loads without an error line and names its rectangle,
// its three nodes and its label, with the sprites and the pointer inside what the owner
// shows or hides and that apart from the icon's root (so a hidden icon keeps following);
// and the game scene's HUD names the template and a canvas for the icons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/AssetDatabase.h"
#include "engine/ui/RegisterUiTypes.h"
#include "game/core/HudRecords.h"
#include "game/core/RegisterGameCoreTypes.h"
#include "game/ui/UIRadarIconSettings.h"

namespace hexpress::test {
namespace {

const std::string kContent = std::string(HX_SOURCE_DIR) + "/content";
constexpr const char* kIcon = "templates/ui/radar_icon.json";

TEST(ShippedRadarIcon, TemplateNamesItsRectangleNodesAndLabel) {
  hx::RegisterUiTypes();
  RegisterRadarIconTypes();
  hx::AssetDatabase assets{kContent};
  hx::LogCapture log;
  const hx::Template* icon = assets.LoadTemplate(kIcon);
  ASSERT_TRUE(icon && icon->root());
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
  hx::GameObject& root = *icon->root();
  auto* settings = root.GetComponent<UIRadarIconSettings>();
  ASSERT_NE(settings, nullptr);
  ASSERT_NE(settings->rectTransform.Get(), nullptr);
  EXPECT_EQ(&settings->rectTransform->gameObject(), &root) << "the margins come from the icon's own rectangle";
  hx::GameObject* vis = settings->globalVisNode.Get();
  ASSERT_NE(vis, nullptr);
  EXPECT_NE(vis, &root) << "hiding the icon must not stop it following its target";
  ASSERT_NE(settings->spritesVisNode.Get(), nullptr);
  ASSERT_NE(settings->pointer.Get(), nullptr);
  ASSERT_NE(settings->iconText.Get(), nullptr);
  EXPECT_TRUE(settings->spritesVisNode->transform().IsChildOf(vis->transform()));
  EXPECT_TRUE(settings->pointer->transform().IsChildOf(settings->spritesVisNode->transform()));
  EXPECT_TRUE(settings->iconText->transform().IsChildOf(vis->transform()));
}

TEST(ShippedRadarIcon, TheHudNamesTheTemplateAndACanvasForTheIcons) {
  hx::RegisterUiTypes();
  RegisterGameCoreTypes();
  RegisterRadarIconTypes();
  hx::AssetDatabase assets{kContent};
  hx::LogCapture log;  // types of other folders this test does not register are reported here
  hx::Scene scene(true);
  ASSERT_TRUE(assets.LoadScene(scene, "scenes/game.json"));
  std::vector<GameHud*> huds;
  scene.FindObjectsOfType(huds, true);
  ASSERT_EQ(huds.size(), 1u);
  EXPECT_EQ(huds[0]->uiRadarIcon, assets.LoadTemplate(kIcon));
  ASSERT_NE(huds[0]->canvasParcelsRadar.Get(), nullptr);
  EXPECT_TRUE(huds[0]->canvasParcelsRadar->transform().IsChildOf(huds[0]->transform()))
      << "icons are placed in screen pixels, so they live under the HUD canvas";
}

}  // namespace
}  // namespace hexpress::test
