// Radar icons under a HUD canvas scaled from the 1080x1920 reference: the margins and the
// icon's size are reference units, so the inner area shrinks with the window (at 1080x1920
// it is exactly what fixed pixels gave); and icons at the border pointing the same way are
// pushed apart along it instead of stacking, each pointer still turned to its own target,
// while hidden icons and icons sitting on their targets are left where they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIRadarIconSettings.h"

namespace hexpress::test {
namespace {

constexpr hx::Vec2 kIconSize{100, 120};

class RadarMargins : public ::testing::Test {
 protected:
  void TearDown() override { hx::Screen::SetSize(1080, 1920); }

  void Build(int w, int h) {
    hx::Screen::SetSize(w, h);
    hx::Scene& scene = engine.scene();
    size_t batch = scene.BeginBatch();
    camera = scene.CreateObject("Camera")->AddComponent<hx::Camera>();
    camera->fieldOfView = 90;
    camera->isMain = true;
    hud = scene.CreateObject("HUD");
    hud->AddComponent<hx::Canvas>();
    scene.EndBatch(batch);
  }
  struct Icon {
    UIRadarIconSettings* settings;
    hx::Transform* target;
    hx::GameObject* vis;
    hx::GameObject* pointer;
  };
  Icon Make() {
    hx::Scene& scene = engine.scene();
    size_t batch = scene.BeginBatch();
    Icon out{};
    hx::GameObject* root = scene.CreateObject("Icon", &hud->transform());
    auto* rect = root->AddComponent<hx::RectTransform>();
    rect->sizeDelta = kIconSize;
    out.settings = root->AddComponent<UIRadarIconSettings>();
    out.settings->rectTransform = rect;
    out.vis = scene.CreateObject("Visible", &root->transform());
    hx::GameObject* sprites = scene.CreateObject("Sprites", &out.vis->transform());
    out.pointer = scene.CreateObject("Pointer", &sprites->transform());
    out.settings->globalVisNode = out.vis;
    out.settings->spritesVisNode = sprites;
    out.settings->pointer = out.pointer;
    out.target = &scene.CreateObject("Target")->transform();
    out.settings->SetTarget(out.target);
    scene.EndBatch(batch);
    return out;
  }
  void AimAt(const Icon& icon, hx::Vec2 screen, float depth = 10) {
    icon.target->SetPosition(camera->ScreenToWorldPoint(hx::Vec3(screen, depth)) - hx::Vec3(0, 1, 0));
  }
  static hx::Vec2 At(const Icon& icon) { return hx::Vec2(icon.settings->transform().position()); }

  hx::Engine engine;
  hx::Camera* camera = nullptr;
  hx::GameObject* hud = nullptr;
};

TEST_F(RadarMargins, TheInnerAreaScalesWithTheCanvas) {
  struct Case {
    int w, h;
    float minX, maxX, minY, maxY;
  };
  // (15 + 50) and (160 + 60) reference units, times the window's width over 1080.
  const Case cases[] = {
      {1080, 1920, 65, 1015, 220, 1700},
      {540, 960, 32.5f, 507.5f, 110, 850},
      {720, 1280, 43.3333f, 676.6667f, 146.6667f, 1133.3333f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    Build(c.w, c.h);
    const Icon icon = Make();
    EXPECT_NEAR(icon.settings->GetMinX(), c.minX, 1e-3f);
    EXPECT_NEAR(icon.settings->GetMaxX(), c.maxX, 1e-3f);
    EXPECT_NEAR(icon.settings->GetMinY(), c.minY, 1e-3f);
    EXPECT_NEAR(icon.settings->GetMaxY(), c.maxY, 1e-3f);
    // Far to the right: at the right border, half way up, as near the edge as the margin lets.
    AimAt(icon, {float(c.w) * 3, float(c.h) / 2});
    engine.Frame(0);
    EXPECT_NEAR(At(icon).x, c.maxX, 0.05f);
    EXPECT_NEAR(At(icon).y, float(c.h) / 2, 0.05f);
    EXPECT_LT(float(c.w) - At(icon).x, 0.07f * float(c.w)) << "near the edge on any window";
    engine.scene().DestroyAll();
  }
}

TEST_F(RadarMargins, IconsPointingTheSameWayArePushedApart) {
  Build(1080, 1920);
  const Icon a = Make(), b = Make(), hidden = Make(), onTarget = Make();
  AimAt(a, {4000, 960});
  AimAt(b, {4000, 980});  // nearly the same way: both land on the right edge near 960
  AimAt(hidden, {4000, 970});
  hidden.vis->SetActive(false);
  AimAt(onTarget, {540, 960});  // well inside: sits on its target, sprites hidden
  engine.Frame(0);
  const hx::Vec2 pa = At(a), pb = At(b);
  EXPECT_NEAR(pa.x, 1015, 0.05f);
  EXPECT_NEAR(pb.x, 1015, 0.05f) << "both stay on the border";
  EXPECT_GE(glm::distance(pa, pb), 120 * 1.08f - 0.1f) << "apart by a diameter and a little";
  EXPECT_LT(pa.y, pb.y) << "each keeps its side";
  // Where the two lines from the centre cross the right edge: 960 and 963.1.
  EXPECT_NEAR((pa.y + pb.y) / 2, 961.56f, 0.5f) << "parted about where they met";
  EXPECT_NEAR(At(hidden).y, 961.56f, 0.5f) << "a hidden icon is not pushed and pushes nothing";
  EXPECT_NEAR(At(onTarget).x, 540, 0.05f);
  EXPECT_NEAR(At(onTarget).y, 960, 0.05f);
  // Each pointer turns toward its own target: to the right, a little down for the lower one.
  for (const Icon* icon : {&a, &b}) {
    const hx::Vec3 up = hx::math::Rotate(icon->pointer->transform().rotation(), hx::Vec3(0, 1, 0));
    EXPECT_GT(up.x, 0.98f);
  }
  // Targets that part again let the icons go back to their own places.
  AimAt(b, {540, 6000});
  engine.Frame(0);
  EXPECT_NEAR(At(a).y, 960, 0.05f);
  EXPECT_NEAR(At(b).y, 1700, 0.05f);
}

TEST_F(RadarMargins, IconsOnTheSameSpotPartAlongTheirBorder) {
  Build(540, 960);
  const Icon a = Make(), b = Make(), c = Make();
  for (const Icon* i : {&a, &b, &c}) AimAt(*i, {270, 9000});  // all straight up
  engine.Frame(0);
  std::vector<float> xs = {At(a).x, At(b).x, At(c).x};
  for (const Icon* i : {&a, &b, &c}) EXPECT_NEAR(At(*i).y, 850, 0.05f) << "all on the top border";
  std::sort(xs.begin(), xs.end());
  EXPECT_GE(xs[1] - xs[0], 60 * 1.08f - 0.5f);
  EXPECT_GE(xs[2] - xs[1], 60 * 1.08f - 0.5f);
}

}  // namespace
}  // namespace hexpress::test
