// Pointer routing: clicks need a press and a release over the same interactable button;
// the pressed element captures the pointer for every drag and the release; a press that
// turns into a drag of a scroll view around a button scrolls instead of clicking.
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollView.h"
#include "tests/engine/ui/PointerRecorder.h"
#include "tests/engine/ui/UiTestUtil.h"

namespace hx::test {
namespace {

// One row of the click table. `pressed` is the expected number of releases as well as presses,
// because the test compares both counters with it.
struct ClickCase {
  const char* name;
  bool interactable;
  bool groupInteractable;
  // Needs at least one point, since the test takes both the front and the back. The points between
  // them become drags, so a two-point path sends no drag at all.
  std::vector<Vec2> path;  // press at the first point, drags, release at the last
  int clicks;
  int pressed;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so a failing row
// shows its name instead of a dump of the struct's bytes.
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class ClickTable : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ClickTable, ClicksOnlyOnAPressAndReleaseOverTheButton) {
  const ClickCase& c = GetParam();
  UiBench ui;
  // The panel behind also covers every point the paths use. Its own click counter would therefore
  // show a press or release that fell through the top button, even one made while that button is
  // not interactable.
  Image* bg = ui.Panel("Behind", nullptr, {300, 300}, {600, 600});  // (0,0)-(600,600)
  auto* behind = bg->gameObject().AddComponent<Button>();
  Image* img = ui.Panel("Play", nullptr, {300, 300}, {200, 100});  // (200,250)-(400,350)
  auto* button = img->gameObject().AddComponent<Button>();
  button->interactable = c.interactable;
  // The group sits on the button's own object, so a row can lock the button through the group
  // while the button's own flag stays true.
  img->gameObject().AddComponent<CanvasGroup>()->interactable = c.groupInteractable;
  int clicks = 0, behindClicks = 0, pressed = 0, released = 0;
  button->onClick.Add([&] { ++clicks; });
  button->onPressed.Add([&] { ++pressed; });
  button->onReleased.Add([&] { ++released; });
  behind->onClick.Add([&] { ++behindClicks; });

  ui.Press(c.path.front());
  for (size_t i = 1; i + 1 < c.path.size(); ++i) ui.Drag(c.path[i]);
  ui.Release(c.path.back());
  EXPECT_EQ(clicks, c.clicks) << c.name;
  EXPECT_EQ(pressed, c.pressed) << c.name;
  // Releases must match presses even when no click follows: a button pressed at (300,300) and
  // released at (500,500) still hears its release, which is what lets it leave the pressed state.
  EXPECT_EQ(released, c.pressed) << c.name;
  EXPECT_EQ(behindClicks, 0) << c.name << ": the button on top takes the press";
}

// Play spans (200,250)-(400,350), so (500,500) is off it but still on Behind, while (320,310) is
// back on it. The last two rows differ in where the pointer ends: leaving and returning still
// clicks, ending outside does not.
INSTANTIATE_TEST_SUITE_P(
    Pointer, ClickTable,
    ::testing::Values(ClickCase{"press and release over it", true, true, {{300, 300}, {310, 300}}, 1, 1},
                      ClickCase{"not interactable", false, true, {{300, 300}, {300, 300}}, 0, 0},
                      ClickCase{"its canvas group not interactable", true, false, {{300, 300}, {300, 300}}, 0, 0},
                      ClickCase{"released somewhere else", true, true, {{300, 300}, {500, 500}, {500, 500}}, 0, 1},
                      ClickCase{"dragged away and back", true, true, {{300, 300}, {500, 500}, {320, 310}}, 1, 1}));

TEST(Pointer, NonInteractableButtonLetsNoClickThroughAndClicksOnceEnabled) {
  UiBench ui;
  Image* img = ui.Panel("Buy", nullptr, {300, 300}, {200, 100});
  auto* button = img->gameObject().AddComponent<Button>();
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });
  button->interactable = false;
  // The disabled tint is read after a frame has run. The pressed and normal tints below are read
  // straight after the event, with no frame between.
  ui.Frame();
  EXPECT_EQ(img->tint(), button->disabledTint) << "shows it cannot be pressed";
  ui.Press({300, 300});
  ui.Release({300, 300});
  EXPECT_EQ(clicks, 0);
  button->interactable = true;
  ui.Press({300, 300});
  EXPECT_EQ(img->tint(), button->pressedTint) << "tinted while held";
  ui.Release({300, 300});
  EXPECT_EQ(img->tint(), button->normalTint);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(img->color, (Color{1, 1, 1, 1})) << "the game's own colour is left alone";
}

// A button that cannot be pressed is drawn grey, its face and what stands on it (the price,
// an edge), whatever colours they have; a graphic beside it keeps its colour.
TEST(Pointer, AButtonThatCannotBePressedIsDrawnGreyWithEverythingOnIt) {
  struct Case {
    const char* name;
    bool interactable;
    bool groupInteractable;
    bool greyed;
  };
  for (const Case c : {Case{"enabled", true, true, false}, Case{"disabled", false, true, true},
                       Case{"in a locked group", true, false, true}}) {
    SCOPED_TRACE(c.name);
    UiBench ui;
    // Holds the group but has no image, so it adds no node to the draw list and the count below
    // stays at three.
    RectTransform* panel = ui.Element("Panel", nullptr, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    panel->gameObject().AddComponent<CanvasGroup>()->interactable = c.groupInteractable;
    Image* face = ui.Panel("Rent", &panel->transform(), {300, 300}, {200, 100});
    face->color = Color{0.2f, 0.75f, 0.4f, 1};  // green
    auto* button = face->gameObject().AddComponent<Button>();
    button->interactable = c.interactable;
    // A white tint multiplies by one, so the drawn colour can be compared directly with the plain
    // luminance.
    button->disabledTint = Color{1, 1, 1, 1};  // the grey alone
    Image* edge = ui.Panel("Edge", &face->transform(), {0, 0}, {200, 10});
    edge->color = Color{0.1f, 0.4f, 0.2f, 1};
    Image* beside = ui.Panel("Beside", &panel->transform(), {700, 300}, {100, 100});
    beside->color = Color{0.9f, 0.2f, 0.1f, 1};
    ui.Frame();
    // The Draw2D queue is static and shared. It has to be empty here, or the vertex count and the
    // index of each quad's first vertex would be off.
    Draw2D::Clear();
    ui.ui.LayoutNow();
    ui.ui.OnDraw();
    // Each image is one flat quad, queued in tree order: face, edge, beside.
    const auto& nodes = ui.ui.tree().nodes();
    ASSERT_EQ(nodes.size(), 3u);
    ASSERT_EQ(Draw2D::QueuedVertices() % 3, 0u);
    // Derived by division, so the check does not depend on how many vertices a quad takes.
    const size_t perQuad = Draw2D::QueuedVertices() / 3;
    for (size_t i = 0; i < nodes.size(); ++i) {
      // Beside is under the same locked group but not on the button, so it must keep its colour
      // even in the group case.
      const bool grey = c.greyed && nodes[i].graphic != beside;
      EXPECT_EQ(nodes[i].greyed, grey) << nodes[i].graphic->name();
      const Color own = nodes[i].graphic->color;
      const Color got = Draw2D::Vertices()[i * perQuad].color;
      // Rec. 709 luminance weights, which add up to 1. The green face gives 0.2126*0.2 +
      // 0.7152*0.75 + 0.0722*0.4, about 0.608, expected in all three channels.
      const float luminance = 0.2126f * own.r + 0.7152f * own.g + 0.0722f * own.b;
      EXPECT_NEAR(got.r, grey ? luminance : own.r, 1e-4f) << nodes[i].graphic->name();
      EXPECT_NEAR(got.g, grey ? luminance : own.g, 1e-4f) << nodes[i].graphic->name();
      EXPECT_NEAR(got.b, grey ? luminance : own.b, 1e-4f) << nodes[i].graphic->name();
    }
    Draw2D::Clear();
  }
}

TEST(Pointer, PressedElementCapturesDragsAndRelease) {
  UiBench ui;
  std::vector<std::string> journal;
  Image* a = ui.Panel("A", nullptr, {200, 200}, {100, 100});
  Image* b = ui.Panel("B", nullptr, {600, 200}, {100, 100});
  a->gameObject().AddComponent<PointerRecorder>()->journal = &journal;
  b->gameObject().AddComponent<PointerRecorder>()->journal = &journal;
  ui.Press({200, 200});
  ui.Drag({230, 210});
  ui.Drag({600, 200});     // now over B
  ui.Drag({650, 150});     // and past it, over nothing
  ui.Release({600, 210});  // released over B
  // Deltas run from the pointer's previous position, not from the press: (600,200) after (230,210)
  // gives (370,-10). B stays silent throughout, and A gets no click because the release is not
  // over it.
  const std::vector<std::string> expected = {"A.pressed", "A.dragged(30,10)", "A.dragged(370,-10)", "A.dragged(50,-50)",
                                             "A.released"};
  EXPECT_EQ(journal, expected);
}

TEST(Pointer, EachPointerKeepsItsOwnCapture) {
  UiBench ui;
  std::vector<std::string> journal;
  Image* a = ui.Panel("A", nullptr, {200, 200}, {100, 100});
  Image* b = ui.Panel("B", nullptr, {600, 200}, {100, 100});
  a->gameObject().AddComponent<PointerRecorder>()->journal = &journal;
  b->gameObject().AddComponent<PointerRecorder>()->journal = &journal;
  ui.Press({200, 200}, 0);
  ui.Press({600, 200}, 1);
  ui.Drag({610, 200}, 0);
  ui.Drag({590, 200}, 1);
  ui.Release({600, 200}, 1);
  ui.Release({610, 200}, 0);
  // Interleaving shows that the last position is kept per pointer: pointer 0 moves 610-200=410 and
  // pointer 1 moves 590-600=-10. With one shared position they would be 10 and -20. A is released
  // over B, so it gets no click.
  const std::vector<std::string> expected = {"A.pressed",  "B.pressed", "A.dragged(410,0)", "B.dragged(-10,0)",
                                             "B.released", "B.clicked", "A.released"};
  EXPECT_EQ(journal, expected);
}

TEST(Pointer, DeactivatedCaptorGetsNoMoreEvents) {
  UiBench ui;
  std::vector<std::string> journal;
  RectTransform* parent = ui.Element("Parent", nullptr, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  Image* a = ui.Panel("A", &parent->transform(), {200, 200}, {100, 100});
  a->gameObject().AddComponent<PointerRecorder>()->journal = &journal;
  ui.Press({200, 200});
  // Switches off the parent rather than A, so A goes inactive through the hierarchy.
  parent->gameObject().SetActive(false);
  ui.Drag({220, 200});
  ui.Release({220, 200});
  // Not even a cancelled event arrives; the recorder would have written it as "A.cancelled".
  EXPECT_EQ(journal, (std::vector<std::string>{"A.pressed"}));
  EXPECT_FALSE(ui.ui.IsPointerOverUi({200, 200}));
}

// A button inside a horizontal scroll view's content.
struct ListScene {
  UiBench ui;
  ScrollView* view;
  RectTransform* content;
  Button* button;
  int clicks = 0;
  std::vector<std::string> journal;

  // The callbacks capture `this`, so a scene must stay where it was built and not be copied or
  // moved.
  ListScene() {
    Image* window = ui.Panel("Window", nullptr, {540, 500}, {800, 300});  // (140,350)-(940,650)
    view = window->gameObject().AddComponent<ScrollView>();
    // Anchored and pivoted at the window's left middle, so anchored position (0,0) puts the
    // content's left edge on the window's, and scrolling towards the right end makes x negative.
    content = ui.Element("Content", &window->transform(), {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {2400, 300}});
    view->content = content;
    Image* item = ui.Panel("Item", &content->transform(), {150, 150}, {200, 200});  // (190,400)-(390,600)
    button = item->gameObject().AddComponent<Button>();
    button->onClick.Add([this] { ++clicks; });
    view->onBeginDrag.Add([this] { journal.push_back("begin"); });
    view->onEndDrag.Add([this] { journal.push_back("end"); });
    ui.Frame();
  }
};

TEST(Pointer, DragOnAButtonInAScrollViewScrollsInsteadOfClicking) {
  ListScene s;
  s.ui.Press({290, 500});
  EXPECT_TRUE(s.button->pressed());
  s.ui.Drag({280, 500});  // within the drag threshold: still the button's
  EXPECT_TRUE(s.button->pressed());
  EXPECT_TRUE(s.journal.empty());
  s.ui.Drag({240, 500});  // past it: the scroll view takes over
  EXPECT_FALSE(s.button->pressed());
  EXPECT_EQ(s.journal, (std::vector<std::string>{"begin"}));
  s.ui.Drag({190, 500});
  // The first 10 pixels, spent below the threshold, are not made up: 240-280=-40 and 190-240=-50
  // add up to -90, not the full -100 from the press.
  ExpectNear(s.content->anchoredPosition(), {-90, 0}, 1e-3f, "follows the finger from the hand-over on");
  s.ui.Release({190, 500});
  // With the content at -90 the item spans x 100 to 300, so the release at 190 is still over the
  // button. The click is missing because the button lost the press, not because the pointer left
  // it.
  EXPECT_EQ(s.clicks, 0);
  EXPECT_EQ(s.journal, (std::vector<std::string>{"begin", "end"}));
}

TEST(Pointer, SmallJitterOnAButtonInAScrollViewStillClicks) {
  ListScene s;
  s.ui.Press({290, 500});
  // A move of (5,3), under 6 pixels, stays below the threshold, so the scroll view neither begins
  // a drag nor shifts its content.
  s.ui.Drag({295, 503});
  s.ui.Release({295, 503});
  EXPECT_EQ(s.clicks, 1);
  EXPECT_TRUE(s.journal.empty());
  ExpectNear(s.content->anchoredPosition(), {0, 0});
}

}  // namespace
}  // namespace hx::test
