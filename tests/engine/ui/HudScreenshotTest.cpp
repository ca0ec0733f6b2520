// The fixture HUD drawn by the real renderer into an offscreen GL context: the cash icon
// and label show up where the layout put them, in their colours. The frame is saved as
// screenshot-ui-hud.png in the build folder for a look.
#include <gtest/gtest.h>

#include "engine/app/Window.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/HudFixture.h"

namespace hx::test {
namespace {

struct Pixels {
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
  // Screen coordinates from the bottom-left, as the UI uses them.
  const uint8_t* At(int x, int y) const { return &rgba[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4]; }
};

bool Whiteish(const uint8_t* p) { return p[0] > 225 && p[1] > 225 && p[2] > 225; }

TEST(HudScreenshot, LabelAndIconAppearWhereLaidOut) {
  ASSERT_NE(Font::Default(), nullptr) << "install fonts-comfortaa";
  std::unique_ptr<Window> window =
      Window::Open(WindowOptions{.width = 540, .height = 960, .vsync = false, .title = "test"}, nullptr);
  ASSERT_NE(window, nullptr) << "no GL context (SDL_VIDEODRIVER=offscreen)";
  Pixels px;
  {
    Engine engine;
    UiSystem ui(engine);
    Renderer renderer;
    engine.AddSystem(&renderer);  // after the UI, so this frame's 2D queue is drawn
    Hud hud = BuildHud(engine.scene());
    engine.Frame(1.0f / 60);
    ASSERT_TRUE(renderer.ReadPixels(px.rgba, px.width, px.height));
    renderer.SaveScreenshot(std::string(HX_BUILD_DIR) + "/screenshot-ui-hud.png");
    ASSERT_EQ(px.width, 540);
    ASSERT_EQ(px.height, 960);

    // The coin: gold at its centre, sky just outside its pill.
    const Rect coin = hud.cashIcon->GetComponent<RectTransform>()->worldRect();
    EXPECT_NEAR(coin.size.x, 50, 0.5f) << "100 canvas units at half scale";
    const uint8_t* gold = px.At(int(coin.center().x), int(coin.center().y + coin.size.y * 0.3f));
    EXPECT_GT(gold[0], 220);
    EXPECT_GT(gold[1], 150);
    EXPECT_LT(gold[2], 110);
    const uint8_t* sky = px.At(4, int(coin.center().y));
    EXPECT_LT(sky[0], 170);
    EXPECT_GT(sky[2], 230);

    // The amount: white glyph pixels inside the text's box, none in the pill beside it.
    Label& label = *hud.cashLabel;
    const TextLayout& l = label.layout();
    ASSERT_FALSE(l.quads().empty());
    const Vec3 origin = label.transform().position();
    const float k = label.transform().lossyScale().x;
    const Vec2 lo = Vec2(origin) + l.bounds().min * k, hi = Vec2(origin) + l.bounds().max() * k;
    int white = 0;
    for (int y = int(lo.y); y < int(hi.y); ++y)
      for (int x = int(lo.x); x < int(hi.x); ++x) white += Whiteish(px.At(x, y));
    EXPECT_GT(white, 150) << "the text is drawn in its box";
    int beside = 0;
    for (int y = int(lo.y); y < int(hi.y); ++y)
      for (int x = int(coin.max().x) + 1; x < int(lo.x) - 2; ++x) beside += Whiteish(px.At(x, y));
    EXPECT_EQ(beside, 0) << "nothing white between the coin and the text";
    // The first glyph starts where the layout says.
    int firstColumn = -1;
    for (int x = int(lo.x) - 6; x < int(hi.x) && firstColumn < 0; ++x)
      for (int y = int(lo.y); y < int(hi.y); ++y)
        if (Whiteish(px.At(x, y))) {
          firstColumn = x;
          break;
        }
    const float glyphLeft = origin.x + l.quads().front().min.x * k;
    EXPECT_NEAR(firstColumn, glyphLeft, 3);

    // The big button is orange at its centre line, left of its text.
    const Rect button = hud.deliverButton->GetComponent<RectTransform>()->worldRect();
    const uint8_t* orange = px.At(int(button.min.x + 20), int(button.center().y));
    EXPECT_GT(orange[0], 230);
    EXPECT_GT(orange[1], 110);
    EXPECT_LT(orange[1], 160);
    EXPECT_LT(orange[2], 70);
    renderer.ReleaseGpu();
    engine.RemoveSystem(&renderer);
  }
}

}  // namespace
}  // namespace hx::test
