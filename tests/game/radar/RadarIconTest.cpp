// The radar icon on a 1080x1920 screen with a camera at the origin looking down +z: the
// inner area from the icon's size, and where the icon goes, whether its sprites show and
// where its pointer points for targets at the centre, to the right, above, beyond corners,
// inside the margins and behind the camera. Targets are placed from the screen point they
// must project to (one unit below it, the tracked point being one unit above the target).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIRadarIconSettings.h"

namespace hexpress::test {
namespace {

constexpr hx::Vec2 kIconSize{100, 120};
// 15 + 50, 1080 - 50 - 15, 160 + 60, 1920 - 60 - 160.
constexpr float kMinX = 65, kMaxX = 1015, kMinY = 220, kMaxY = 1700;

class RadarIcon : public ::testing::Test {
 protected:
  void SetUp() override {
    hx::Screen::SetSize(1080, 1920);
    hx::Scene& scene = engine.scene();
    size_t batch = scene.BeginBatch();
    camera = scene.CreateObject("Camera")->AddComponent<hx::Camera>();
    camera->fieldOfView = 90;
    camera->isMain = true;
    target = &scene.CreateObject("Target")->transform();
    scene.EndBatch(batch);
    MakeIcon();
  }
  void TearDown() override { hx::Screen::SetSize(1080, 1920); }

  void MakeIcon(bool enabled = true) {
    hx::Scene& scene = engine.scene();
    size_t batch = scene.BeginBatch();
    hx::GameObject* root = scene.CreateObject("Icon");
    rect = root->AddComponent<hx::RectTransform>();
    rect->sizeDelta = kIconSize;
    icon = root->AddComponent<UIRadarIconSettings>();
    icon->rectTransform = rect;
    hx::GameObject* vis = scene.CreateObject("Visible", &root->transform());
    sprites = scene.CreateObject("Sprites", &vis->transform());
    pointer = scene.CreateObject("Pointer", &sprites->transform());
    hx::GameObject* text = scene.CreateObject("Text", &vis->transform());
    text->AddComponent<hx::RectTransform>();
    icon->iconText = text->AddComponent<hx::Label>();
    icon->globalVisNode = vis;
    icon->spritesVisNode = sprites;
    icon->pointer = pointer;
    icon->SetEnabled(enabled);
    scene.EndBatch(batch);
  }

  // Puts the target where its tracked point projects to `screen`, at `depth` in front.
  void AimAt(hx::Vec2 screen, float depth = 10) {
    target->SetPosition(camera->ScreenToWorldPoint(hx::Vec3(screen, depth)) - hx::Vec3(0, 1, 0));
  }
  hx::Vec2 IconAt() const { return hx::Vec2(icon->transform().position()); }
  // How far the pointer's rotation is from a turn of `degrees` about the screen's normal.
  float PointerOff(float degrees) const {
    return hx::math::Angle(pointer->transform().rotation(), hx::math::FromEuler({0, 0, degrees}));
  }

  hx::Engine engine;
  hx::Camera* camera = nullptr;
  hx::Transform* target = nullptr;
  hx::RectTransform* rect = nullptr;
  UIRadarIconSettings* icon = nullptr;
  hx::GameObject* sprites = nullptr;
  hx::GameObject* pointer = nullptr;
};

TEST_F(RadarIcon, InnerAreaFromTheIconSizeAndTheFixedMargins) {
  EXPECT_EQ(icon->GetMinX(), kMinX);
  EXPECT_EQ(icon->GetMaxX(), kMaxX);
  EXPECT_EQ(icon->GetMinY(), kMinY);
  EXPECT_EQ(icon->GetMaxY(), kMaxY);
  EXPECT_EQ(icon->UIIconOffset, 1);
}

TEST_F(RadarIcon, InnerAreaIsFixedAtEnableTime) {
  hx::Screen::SetSize(540, 960);
  MakeIcon();
  EXPECT_EQ(icon->GetMaxX(), 540 - 50 - 15);
  EXPECT_EQ(icon->GetMaxY(), 960 - 60 - 160);
  hx::Screen::SetSize(1080, 1920);
  engine.Frame(0);
  EXPECT_EQ(icon->GetMaxX(), 540 - 50 - 15) << "a later screen size is not followed";
}

TEST_F(RadarIcon, ALaidOutRectangleGivesItsLaidOutSize) {
  MakeIcon(false);
  rect->SetAnchors({0, 0}, {1, 1});
  rect->sizeDelta = {-20, -20};
  rect->Layout(hx::Rect{{0, 0}, {200, 300}});  // 180 x 280
  icon->SetEnabled(true);
  EXPECT_EQ(icon->GetMinX(), 15 + 90);
  EXPECT_EQ(icon->GetMinY(), 160 + 140);
}

struct PlacementCase {
  const char* what;
  hx::Vec2 screen;  // where the tracked point projects
  hx::Vec2 placed;  // where the icon goes
  bool spritesShown;
  float pointer;  // degrees about the screen's normal; 0 points up
};

const PlacementCase kPlacements[] = {
    {"centre: no edge is hit, the icon sits there", {540, 960}, {540, 960}, false, -90},
    {"just inside the inner area's corner", {kMinX + 0.01f, kMinY + 0.01f}, {kMinX + 0.01f, kMinY + 0.01f}, false, -90},
    {"right of the screen: the right edge at half height, held at maxX", {3000, 960}, {kMaxX, 960}, true, -90},
    {"far above: the top edge, held at maxY", {540, 5000}, {540, kMaxY}, true, 0},
    {"far below: the bottom edge, held at minY", {540, -4000}, {540, kMinY}, true, 180},
    {"far left", {-3000, 960}, {kMinX, 960}, true, 90},
    {"beyond the top-right corner, right edge first, clamped on both axes",
     {3000, 4000},
     {kMaxX, 1627.317f},
     true,
     -39.91604f},
    {"through the top-right corner exactly", {1620, 2880}, {kMaxX, kMaxY}, true, -27.14475f},
    {"above the right part: the top edge", {1500, 5000}, {768.1188f, kMaxY}, true, -12.50478f},
    {"beyond the bottom-left corner: the left edge, then clamped", {-2000, -3000}, {kMinX, kMinY}, true, -212.6722f},
    {"on screen, inside the left margin", {30, 960}, {kMinX, 960}, true, 90},
    {"on screen, inside the top margin", {540, 1800}, {540, kMaxY}, true, 0},
    {"on screen, inside the bottom margin", {540, 100}, {540, kMinY}, true, 180},
};

TEST_F(RadarIcon, PlacementSpritesAndPointer) {
  for (const PlacementCase& c : kPlacements) {
    SCOPED_TRACE(c.what);
    AimAt(c.screen);
    icon->SetTarget(target);
    engine.Frame(0);
    EXPECT_NEAR(IconAt().x, c.placed.x, 0.05f);
    EXPECT_NEAR(IconAt().y, c.placed.y, 0.05f);
    EXPECT_EQ(icon->transform().position().z, 0);
    EXPECT_EQ(sprites->activeSelf(), c.spritesShown);
    EXPECT_LT(PointerOff(c.pointer), 0.05f);
  }
}

TEST_F(RadarIcon, ATargetBehindTheCameraIsPointedAtOnItsOwnSide) {
  icon->SetTarget(target);
  // Behind and to the right: the projection mirrors it to the left of the centre.
  target->SetPosition({5, -1, -10});
  engine.Frame(0);
  ASSERT_LT(camera->WorldToScreenPoint({5, 0, -10}).x, 540) << "the premise: a mirrored projection";
  EXPECT_NEAR(IconAt().x, kMaxX, 0.05f);
  EXPECT_NEAR(IconAt().y, 960, 0.05f);
  EXPECT_TRUE(sprites->activeSelf());
  EXPECT_LT(PointerOff(-90), 0.05f);
  // Straight behind, where the mirror has no side: below the screen.
  target->SetPosition({0, -1, -10});
  engine.Frame(0);
  EXPECT_NEAR(IconAt().x, 540, 0.05f);
  EXPECT_NEAR(IconAt().y, kMinY, 0.05f);
  EXPECT_TRUE(sprites->activeSelf());
  EXPECT_LT(PointerOff(180), 0.05f);
}

TEST_F(RadarIcon, SpritesFollowTheTargetWhileTheWholeIconIsHidden) {
  icon->SetTarget(target);
  icon->GlobalVisibility(false);
  EXPECT_FALSE(icon->GetGlobalVisNode()->activeSelf());
  AimAt({3000, 960});
  engine.Frame(0);
  EXPECT_TRUE(sprites->activeSelf());
  AimAt({540, 960});
  engine.Frame(0);
  EXPECT_FALSE(sprites->activeSelf()) << "shown again, the icon must not flash its sprites for a frame";
  icon->GlobalVisibility(true);
  EXPECT_TRUE(icon->GetGlobalVisNode()->activeSelf());
  EXPECT_FALSE(sprites->activeInHierarchy());
}

TEST_F(RadarIcon, TargetAndLabel) {
  EXPECT_EQ(icon->Target(), nullptr);
  icon->SetTarget(target);
  EXPECT_EQ(icon->Target(), target);
  icon->SetIconText("<sprite=4>");
  EXPECT_EQ(icon->IconText()->text, "<sprite=4>");
  EXPECT_TRUE(UIRadarIconSettings::IsBetweenInclusive(1, 1, 2));
  EXPECT_TRUE(UIRadarIconSettings::IsBetweenInclusive(2, 1, 2));
  EXPECT_FALSE(UIRadarIconSettings::IsBetweenInclusive(2.5f, 1, 2));
  EXPECT_FALSE(UIRadarIconSettings::IsBetweenInclusive(1.5f, 2, 1)) << "the bounds come in order";
}

TEST_F(RadarIcon, WithoutATargetNothingMoves) {
  icon->transform().SetPosition({10, 20, 0});
  engine.Frame(0);
  EXPECT_EQ(IconAt(), hx::Vec2(10, 20));
  icon->SetTarget(target);
  engine.scene().Destroy(&target->gameObject());
  engine.Frame(0);  // the target goes at the end of this frame
  icon->transform().SetPosition({10, 20, 0});
  engine.Frame(0);
  EXPECT_EQ(icon->Target(), nullptr);
  EXPECT_EQ(IconAt(), hx::Vec2(10, 20));
}

TEST_F(RadarIcon, AnIconWithoutARectangleSaysSo) {
  hx::LogCapture log;
  hx::Scene& scene = engine.scene();
  size_t batch = scene.BeginBatch();
  scene.CreateObject("Bare")->AddComponent<UIRadarIconSettings>();
  scene.EndBatch(batch);
  EXPECT_EQ(log.Errors(),
            std::vector<std::string>{"UIRadarIconSettings. Bare has no rectangle; margins without its size."});
}

}  // namespace
}  // namespace hexpress::test
