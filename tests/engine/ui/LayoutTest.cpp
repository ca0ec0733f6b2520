// Rect layout: anchors, pivots and sizes against hand-worked screen rectangles at two
// screen sizes, the canvas scale, who wins between the Transform and the anchored
// position, and the two layout groups.
#include <cmath>

#include "engine/ui/GridLayout.h"
#include "engine/ui/HorizontalLayout.h"
#include "tests/engine/ui/UiTestUtil.h"

namespace hx::test {
namespace {

struct AnchorCase {
  const char* name;
  Vec2 screen;
  ElementSpec spec;
  Vec2 pivotPixel;  // expected world x, y of the element
  Rect pixels;      // expected screen rectangle
};

const AnchorCase kAnchorCases[] = {
    {"centre point, centre pivot",
     {1080, 1920},
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}},
     {540, 960},
     {{490, 910}, {100, 100}}},
    {"top-left corner, top-left pivot",
     {1080, 1920},
     {{0, 1}, {0, 1}, {0, 1}, {20, -30}, {200, 100}},
     {20, 1890},
     {{20, 1790}, {200, 100}}},
    {"bottom-right corner, bottom-right pivot",
     {1080, 1920},
     {{1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 100}},
     {1070, 10},
     {{970, 10}, {100, 100}}},
    {"stretched both ways with a margin",
     {1080, 1920},
     {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}},
     {540, 960},
     {{20, 20}, {1040, 1880}}},
    {"top bar stretched across",
     {1080, 1920},
     {{0, 1}, {1, 1}, {0.5f, 1}, {0, -50}, {0, 150}},
     {540, 1870},
     {{0, 1720}, {1080, 150}}},
    {"lower-left pivot on centre anchors",
     {1080, 1920},
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10}, {100, 100}},
     {550, 970},
     {{550, 970}, {100, 100}}},
    {"anchors apart with an offset pivot",
     {1080, 1920},
     {{0.25f, 0.5f}, {0.75f, 0.5f}, {0.25f, 0.5f}, {0, 0}, {0, 80}},
     {405, 960},
     {{270, 920}, {540, 80}}},
    // Half the reference size: everything in pixels halves, anchors still follow the screen.
    {"top-left corner at half scale",
     {540, 960},
     {{0, 1}, {0, 1}, {0, 1}, {20, -30}, {200, 100}},
     {10, 945},
     {{10, 895}, {100, 50}}},
    {"stretched at half scale",
     {540, 960},
     {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}},
     {270, 480},
     {{10, 10}, {520, 940}}},
    // A taller phone with the width matched: same scale, the extra height goes to the anchors.
    {"bottom-right on a tall phone",
     {1080, 2400},
     {{1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 100}},
     {1070, 10},
     {{970, 10}, {100, 100}}},
    {"top bar on a tall phone",
     {1080, 2400},
     {{0, 1}, {1, 1}, {0.5f, 1}, {0, -50}, {0, 150}},
     {540, 2350},
     {{0, 2200}, {1080, 150}}},
};

void PrintTo(const AnchorCase& c, std::ostream* os) { *os << c.name; }

class AnchorTable : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(AnchorTable, PlacesTheElementInScreenPixels) {
  const AnchorCase& c = GetParam();
  UiBench ui(c.screen);
  RectTransform* rt = ui.Element("e", nullptr, c.spec);
  ui.Frame();
  ExpectNear(Vec2(rt->transform().position()), c.pivotPixel, 1e-3f, std::string(c.name) + " pivot");
  const Rect r = rt->worldRect();
  ExpectNear(r.min, c.pixels.min, 1e-3f, std::string(c.name) + " min");
  ExpectNear(r.size, c.pixels.size, 1e-3f, std::string(c.name) + " size");
  // The anchored position reads back as it was set.
  ExpectNear(rt->anchoredPosition(), c.spec.position, 1e-3f, c.name);
}

INSTANTIATE_TEST_SUITE_P(Layout, AnchorTable, ::testing::ValuesIn(kAnchorCases));

struct ScaleCase {
  Vec2 screen;
  CanvasScaleMode mode;
  float match;
  float expected;
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.screen.x << "x" << c.screen.y << " match " << c.match; }

class CanvasScaleTable : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScaleTable, ScalesFromTheReferenceResolution) {
  const ScaleCase& c = GetParam();
  UiBench ui(c.screen);
  ui.canvas->scaleMode = c.mode;
  ui.canvas->matchWidthOrHeight = c.match;
  ui.canvas->scaleFactor = 2;
  ui.Frame();
  EXPECT_NEAR(ui.canvas->scale(), c.expected, 1e-4f);
  EXPECT_NEAR(ui.root().localScale().x, c.expected, 1e-4f);
  // The root fills the screen whatever the scale.
  ExpectNear(ui.canvasObject->GetComponent<RectTransform>()->worldRect().size, c.screen, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Layout, CanvasScaleTable,
                         ::testing::Values(ScaleCase{{1080, 1920}, CanvasScaleMode::ScaleWithScreenSize, 0, 1},
                                           ScaleCase{{540, 960}, CanvasScaleMode::ScaleWithScreenSize, 0, 0.5f},
                                           ScaleCase{{1080, 2400}, CanvasScaleMode::ScaleWithScreenSize, 0, 1},
                                           ScaleCase{{1080, 2400}, CanvasScaleMode::ScaleWithScreenSize, 1, 1.25f},
                                           // Halfway between 2/3 and 1 in doublings: sqrt(2/3).
                                           ScaleCase{
                                               {720, 1920}, CanvasScaleMode::ScaleWithScreenSize, 0.5f, 0.816497f},
                                           ScaleCase{{540, 960}, CanvasScaleMode::ConstantPixelSize, 0, 2}));

TEST(RectTransform, ChildrenNestInsideTheirParentsRectangle) {
  UiBench ui({540, 960});
  RectTransform* panel = ui.Element("panel", nullptr, {{0, 0}, {0, 0}, {0, 0}, {100, 200}, {400, 300}});
  RectTransform* child = ui.Element("child", &panel->transform(), {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}});
  ui.Frame();
  // Panel: (50,100)-(250,250) in pixels; the child hangs in its top-right corner.
  const Rect r = child->worldRect();
  ExpectNear(r.min, {220, 220});
  ExpectNear(r.size, {25, 25});
}

TEST(RectTransform, GameCodeMovingTheTransformMovesTheElement) {
  UiBench ui({540, 960});  // canvas scale 0.5, so pixels and canvas units differ
  RectTransform* icon = ui.Element("icon", nullptr, {{0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {40, 40}});
  ui.Frame();
  icon->transform().SetPosition(Vec3(300, 400, 0));
  ui.Frame();
  ExpectNear(Vec2(icon->transform().position()), {300, 400}, 1e-3f, "stays where game code put it");
  ExpectNear(icon->anchoredPosition(), {600, 800}, 1e-3f, "in canvas units");
  // The anchored position reads the move at once, before any layout.
  icon->transform().SetPosition(Vec3(100, 50, 0));
  ExpectNear(icon->anchoredPosition(), {200, 100});
  // And a later anchored-position write wins over the earlier move.
  icon->SetAnchoredPosition({20, 30});
  ui.Frame();
  ExpectNear(Vec2(icon->transform().position()), {10, 15});
}

TEST(RectTransform, ParentResizeKeepsTheAnchoredPosition) {
  UiBench ui;
  RectTransform* bar = ui.Element("bar", nullptr, {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {400, 100}});
  RectTransform* end = ui.Element("end", &bar->transform(), {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-8, 0}, {40, 40}});
  ui.Frame();
  ExpectNear(Vec2(end->transform().position()), {392, 1870});
  bar->sizeDelta = {600, 100};
  ui.Frame();
  ExpectNear(Vec2(end->transform().position()), {592, 1870});
  ExpectNear(end->anchoredPosition(), {-8, 0});
}

TEST(RectTransform, CopyPlacedAfterInstantiateStaysThere) {
  UiBench ui({540, 960});
  RectTransform* original = ui.Element("marker", nullptr, {{0, 0}, {0, 0}, {0.5f, 0.5f}, {50, 50}, {40, 40}});
  ui.Frame();
  GameObject* copy = ui.scene().Instantiate(original->gameObject(), &ui.root());
  copy->transform().SetPosition(Vec3(123, 456, 0));
  ui.Frame();
  ExpectNear(Vec2(copy->transform().position()), {123, 456});
  // A copy left alone keeps the template's anchored position.
  GameObject* plain = ui.scene().Instantiate(original->gameObject(), &ui.root());
  ui.Frame();
  ExpectNear(plain->GetComponent<RectTransform>()->anchoredPosition(), {50, 50});
  ExpectNear(Vec2(plain->transform().position()), {25, 25});
}

TEST(RectTransform, ScaleAndTurnApplyAboutThePivot) {
  UiBench ui;
  RectTransform* rt = ui.Element("e", nullptr, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {100, 50}});
  rt->transform().SetLocalScale(Vec3(2, 2, 1));
  ui.Frame();
  Vec3 c[4];
  rt->GetWorldCorners(c);
  ExpectNear(Vec2(c[0]), {100, 100});
  ExpectNear(Vec2(c[1]), {100, 200});
  ExpectNear(Vec2(c[2]), {300, 200});
  ExpectNear(Vec2(c[3]), {300, 100});
  EXPECT_TRUE(rt->ContainsScreenPoint({290, 190}));
  // A quarter turn about the pivot swings the rectangle to the left of it.
  rt->transform().SetLocalScale(Vec3(1, 1, 1));
  rt->transform().SetLocalEulerAngles(Vec3(0, 0, 90));
  ui.Frame();
  EXPECT_FALSE(rt->ContainsScreenPoint({150, 120}));
  EXPECT_TRUE(rt->ContainsScreenPoint({80, 150}));
}

TEST(HorizontalLayout, PlacesChildrenInARow) {
  struct Case {
    Alignment alignment;
    float firstX;  // left edge of the first child, from the row's left edge
    float y;       // bottom edge of the 40-high children
  };
  // Row 600x100, padding 20 left and right, 10 top and bottom; children 100, 200 and 50 wide.
  const Case cases[] = {{Alignment::Left, 20, 30},
                        {Alignment::Center, 115, 30},
                        {Alignment::TopRight, 210, 50},
                        {Alignment::BottomLeft, 20, 10}};
  for (const Case& c : cases) {
    UiBench ui;
    RectTransform* row = ui.Element("row", nullptr, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {600, 100}});
    auto* h = row->gameObject().AddComponent<HorizontalLayout>();
    h->spacing = 10;
    h->padding = Padding{};
    h->padding.left = h->padding.right = 20;
    h->padding.top = h->padding.bottom = 10;
    h->childAlignment = c.alignment;
    RectTransform* a =
        ui.Element("a", &row->transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}});
    RectTransform* hidden = ui.Element("hidden", &row->transform(), {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {999, 40}});
    hidden->gameObject().SetActive(false);
    RectTransform* b = ui.Element("b", &row->transform(), {{1, 1}, {1, 1}, {0, 0}, {0, 0}, {200, 40}});
    RectTransform* d = ui.Element("d", &row->transform(), {{0, 0}, {0, 0}, {1, 1}, {0, 0}, {50, 40}});
    ui.Frame();
    const float x = c.firstX;
    ExpectNear(a->worldRect().min, {x, c.y}, 1e-3f, "a");
    ExpectNear(b->worldRect().min, {x + 110, c.y}, 1e-3f, "b");
    ExpectNear(d->worldRect().min, {x + 320, c.y}, 1e-3f, "d");
  }
}

TEST(GridLayout, FillsRowsFromTheTopLeft) {
  UiBench ui;
  RectTransform* grid = ui.Element("grid", nullptr, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 300}});
  auto* g = grid->gameObject().AddComponent<GridLayout>();
  g->cellSize = {100, 100};
  g->spacing = {10, 10};
  g->columns = 3;
  RectTransform* cells[5];
  for (int i = 0; i < 5; ++i) cells[i] = ui.Element("c" + std::to_string(i), &grid->transform(), {});
  ui.Frame();
  for (int i = 0; i < 5; ++i) {
    const Vec2 expected(100 + 110 * (i % 3), 100 + 300 - 100 - 110 * (i / 3));
    ExpectNear(cells[i]->worldRect().min, expected, 1e-3f, "cell " + std::to_string(i));
    ExpectNear(cells[i]->worldRect().size, {100, 100});
  }
  // With no fixed column count, as many columns as fit: (400 + 10) / 110 = 3.
  g->columns = 0;
  EXPECT_EQ(g->ColumnsFor(400), 3);
  EXPECT_EQ(g->ColumnsFor(440), 4);
}

}  // namespace
}  // namespace hx::test
