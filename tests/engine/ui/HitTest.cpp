// Which element a pointer hits: later siblings over earlier ones, children over their
// parents, nothing from inactive branches, raycast targets and canvas groups respected,
// masks cutting hits as they cut drawing, canvases by sort order.
#include <functional>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "tests/engine/ui/UiTestUtil.h"

namespace hx::test {
namespace {

// Back (big), Front (a later sibling over its right half), Badge (a child of Back that
// pokes into Front), Masked (a child of Window, half outside the window's mask).
struct HitScene {
  UiBench ui;
  Image* back;
  Image* front;
  Image* badge;
  Image* window;
  Image* masked;

  HitScene() {
    back = ui.Panel("Back", nullptr, {300, 300}, {400, 400});           // (100,100)-(500,500)
    badge = ui.Panel("Badge", &back->transform(), {0, 0}, {100, 100});  // placed below
    front = ui.Panel("Front", nullptr, {500, 300}, {200, 200});         // (400,200)-(600,400)
    window = ui.Panel("Window", nullptr, {800, 800}, {200, 200});       // (700,700)-(900,900)
    window->gameObject().AddComponent<RectMask>();
    masked = ui.Panel("Masked", &window->transform(), {0, 0}, {200, 200});
    // Anchored from the parent's lower-left corner: Badge at (380,300)-(480,400) on screen,
    // Masked at (800,700)-(1000,900), its right half outside the window.
    badge->GetComponent<RectTransform>()->SetAnchoredPosition({330, 250});
    masked->GetComponent<RectTransform>()->SetAnchoredPosition({200, 100});
    ui.Frame();
  }
};

struct HitCase {
  const char* name;
  Vec2 point;
  std::function<void(HitScene&)> change;
  const char* expected;  // object hit, or "" for nothing
};

const HitCase kHitCases[] = {
    {"only the back panel", {150, 150}, nullptr, "Back"},
    {"later sibling over the earlier one", {450, 250}, nullptr, "Front"},
    {"a child over its parent", {390, 310}, nullptr, "Badge"},
    {"a later sibling of the parent over the child", {450, 350}, nullptr, "Front"},
    {"nothing there", {50, 50}, nullptr, ""},
    {"inactive parent: neither it nor its child",
     {390, 310},
     [](HitScene& s) { s.back->gameObject().SetActive(false); },
     ""},
    {"inactive parent: what is below still hits",
     {450, 350},
     [](HitScene& s) { s.back->gameObject().SetActive(false); },
     "Front"},
    {"not a raycast target: the hit goes through",
     {450, 250},
     [](HitScene& s) { s.front->raycastTarget = false; },
     "Back"},
    {"disabled graphic: the hit goes through", {450, 250}, [](HitScene& s) { s.front->SetEnabled(false); }, "Back"},
    {"canvas group that lets pointers through",
     {390, 310},
     [](HitScene& s) { s.back->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false; },
     ""},
    {"moved to the front", {450, 250}, [](HitScene& s) { s.back->transform().SetAsLastSibling(); }, "Back"},
    {"inside the mask", {850, 750}, nullptr, "Masked"},
    {"outside the mask", {950, 800}, nullptr, ""},
};

void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class HitTable : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitTable, TopMostElementUnderThePointer) {
  const HitCase& c = GetParam();
  HitScene s;
  if (c.change) c.change(s);
  Graphic* g = s.ui.ui.Raycast(c.point);
  EXPECT_EQ(g ? g->gameObject().name() : std::string(), std::string(c.expected)) << c.name;
  EXPECT_EQ(s.ui.ui.IsPointerOverUi(c.point), std::string(c.expected) != "") << c.name;
}

INSTANTIATE_TEST_SUITE_P(Hit, HitTable, ::testing::ValuesIn(kHitCases));

TEST(Hit, HigherSortOrderCanvasIsOnTop) {
  UiBench ui;
  GameObject* popupCanvas = ui.scene().CreateObject("Popups");
  auto* popups = popupCanvas->AddComponent<Canvas>();
  ui.Panel("Dialog", &popupCanvas->transform(), {300, 300}, {200, 200});
  ui.Panel("Hud", nullptr, {300, 300}, {200, 200});  // created later, on the first canvas
  popups->sortOrder = 1;
  EXPECT_EQ(ui.ui.Raycast({300, 300})->gameObject().name(), "Dialog");
  popups->sortOrder = -1;
  EXPECT_EQ(ui.ui.Raycast({300, 300})->gameObject().name(), "Hud");
}

TEST(Hit, ScaledCanvasHitsInScreenPixels) {
  UiBench ui({540, 960});
  ui.Panel("Button", nullptr, {200, 200}, {100, 100});  // (150,150)-(250,250) units: (75,75)-(125,125) px
  EXPECT_TRUE(ui.ui.IsPointerOverUi({80, 80}));
  EXPECT_FALSE(ui.ui.IsPointerOverUi({140, 140}));
}

}  // namespace
}  // namespace hx::test
