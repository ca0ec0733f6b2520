// The popup framework: opening by window ID (first template of the ID, two asks two popups,
// unknown IDs nothing, a template without a popup one error line), the life of a popup
// (shown on its first frame, the grow and shrink of each scale animation, a hide before the
// first frame, repeated hides completing once), and the building-locked popup's slide, its
// single instance per building and its hide when none is open.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "tests/game/popups/PopupFixture.h"

namespace hexpress::test {
namespace {

constexpr float kEps = 1e-4f;

class PopupFramework : public ::testing::Test {
 protected:
  void SetUp() override {
    f.Load();
    f.Frame();
  }
  PopupFixture f;
};

float Scale(const PopupWindowBase* popup) { return popup->transform().localScale().x; }

TEST_F(PopupFramework, ShowWindowOpensTheFirstTemplateWithTheIdAsAChildOfTheController) {
  hx::LogCapture log;
  PopupWindowBase* shop = f.popups()->OpenWindow("shop_popup");
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->gameObject().name(), "Shop popup");  // not the second template of the ID
  EXPECT_EQ(&shop->transform().parent()->gameObject(), &f.popups()->gameObject());
  EXPECT_EQ(f.popups()->activePopup.Get(), shop);
  // The broken template ahead of it in the list is reported, once per request.
  EXPECT_EQ(log.Errors(),
            std::vector<std::string>{"PopupWindowController. Popup template templates/test/broken_popup.json has no "
                                     "PopupWindowBase."});
  log.Clear();
  EXPECT_EQ(f.popups()->OpenWindow("no_such_popup"), nullptr);
  f.popups()->ShowWindow("");
  EXPECT_EQ(f.openPopups().size(), 1u);
  EXPECT_EQ(log.Errors().size(), 2u);  // only the broken template, again
}

TEST_F(PopupFramework, TwoRequestsOpenTwoPopupsThatCloseOnTheirOwn) {
  f.popups()->ShowWindow("airport_popup");
  f.popups()->ShowWindow("airport_popup");
  ASSERT_EQ(f.openPopups().size(), 2u);
  f.Frames(20);
  std::vector<PopupWindowBase*> open = f.openPopups();
  open[0]->HideWindow();
  f.Frames(20);
  ASSERT_EQ(f.openPopups().size(), 1u);
  EXPECT_EQ(f.openPopups()[0], open[1]);
  EXPECT_TRUE(open[1]->IsShown());
  EXPECT_FALSE(open[1]->IsHiding());
}

// The creator sets things on a popup after making it; the popup shows only on its first
// frame, so they are in place.
TEST_F(PopupFramework, APopupShowsOnItsFirstFrame) {
  hx::LogCapture log;
  PopupWindowBase* popup = f.popups()->OpenWindow("cheat_popup");
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->IsShown());
  EXPECT_FALSE(log.Contains("TestScalePopup. OnShow cheat_popup"));
  f.Frame();
  EXPECT_TRUE(popup->IsShown());
  EXPECT_EQ(log.Count("TestScalePopup. OnShow cheat_popup"), 1u);
  EXPECT_EQ(popup->GetRect(), popup->GetComponent<hx::RectTransform>());
}

struct ScaleCase {
  const char* id;
  float showFrom, showSeconds, hideTo, hideSeconds;
};

class ScaleAnimations : public PopupFramework, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaleAnimations, GrowFromTheStartPositionAndShrinkAway) {
  const ScaleCase& c = GetParam();
  auto* popup = static_cast<TestScalePopup*>(f.popups()->OpenWindow(c.id));
  ASSERT_NE(popup, nullptr);
  popup->GetComponent<hx::RectTransform>()->SetAnchoredPosition({300, 300});
  f.Frame();  // shows, and the grow takes its first step of a frame
  EXPECT_GT(Scale(popup), c.showFrom);
  EXPECT_LT(Scale(popup), c.showFrom + 0.08f);
  EXPECT_EQ(popup->GetRect()->anchoredPosition(), hx::Vec2(0, 100));  // its start position
  f.Seconds(c.showSeconds * 0.5f);
  EXPECT_GT(Scale(popup), c.showFrom + 0.05f);  // OutBack: well on its way at half time
  f.Seconds(c.showSeconds * 0.5f + 0.05f);
  EXPECT_NEAR(Scale(popup), 1, kEps);

  hx::LogCapture log;
  hx::Ref<TestScalePopup> alive = popup;
  popup->HideWindow();
  f.Seconds(c.hideSeconds - 0.05f);
  EXPECT_EQ(popup->hideCompletions, 0);
  EXPECT_FALSE(popup->destroying());
  f.Seconds(0.1f);
  // Done: it ended at its hide scale and went at the end of that frame.
  EXPECT_EQ(log.Count(std::string("TestScalePopup. hidden ") + c.id), 1u);
  char scale[64];
  std::snprintf(scale, sizeof scale, "TestScalePopup. scale at the end %.3f", static_cast<double>(c.hideTo));
  EXPECT_TRUE(log.Contains(scale)) << scale;
  EXPECT_EQ(alive.Get(), nullptr);
  EXPECT_TRUE(f.openPopups().empty());
}

INSTANTIATE_TEST_SUITE_P(Popups, ScaleAnimations,
                         ::testing::Values(ScaleCase{"airport_popup", 0.85f, 0.2f, 0.85f, 0.1f},
                                           ScaleCase{"shop_popup", 0.85f, 0.2f, 0.85f, 0.1f},
                                           ScaleCase{"cheat_popup", 0.85f, 0.2f, 0.8f, 0.2f}),
                         [](const ::testing::TestParamInfo<ScaleCase>& tc) {
                           std::string name = tc.param.id;
                           return name.substr(0, name.find('_'));
                         });

TEST_F(PopupFramework, AHideBeforeTheFirstFrameMeansThePopupNeverShows) {
  hx::LogCapture log;
  auto* popup = static_cast<TestScalePopup*>(f.popups()->OpenWindow("airport_popup"));
  popup->HideWindow();
  f.Frame();
  EXPECT_FALSE(log.Contains("TestScalePopup. OnShow airport_popup"));
  EXPECT_EQ(log.Count("TestScalePopup. hidden airport_popup"), 1u);
  EXPECT_TRUE(f.openPopups().empty());
  f.Frame();
  EXPECT_EQ(log.Count("TestScalePopup. hidden airport_popup"), 1u);
}

TEST_F(PopupFramework, HidingAgainRestartsTheHideAndCompletesOnce) {
  hx::LogCapture log;
  auto* popup = static_cast<TestScalePopup*>(f.popups()->OpenWindow("cheat_popup"));
  f.Seconds(0.3f);
  popup->HideWindow();
  f.Seconds(0.15f);
  popup->HideWindow();  // restarts: 0.2 s from here
  f.Seconds(0.15f);
  EXPECT_EQ(popup->hideCompletions, 0);
  f.Seconds(0.1f);
  f.Seconds(0.3f);
  EXPECT_EQ(log.Count("TestScalePopup. hidden cheat_popup"), 1u);
  EXPECT_TRUE(f.openPopups().empty());
}

TEST_F(PopupFramework, TheBuildingPopupSlidesInFromItsStartAndBack) {
  BuildingView* bakery = f.building("Bakery");
  f.popups()->ShowBuildingLockedPopup(ModelRef<BuildingModel>(bakery, &bakery->model));
  BuildingLockedPopupWindow* popup = f.buildingPopup();
  ASSERT_NE(popup, nullptr);
  const hx::Vec2 start = popup->GetStartPos();
  ASSERT_LT(start.y, -500);  // below the screen
  f.Frame();
  EXPECT_EQ(popup->GetRect()->anchoredPosition(), start);
  f.Frames(2);
  EXPECT_GT(popup->GetRect()->anchoredPosition().y, start.y);
  f.Seconds(0.3f);
  EXPECT_NEAR(popup->GetRect()->anchoredPosition().y, 0, kEps);

  f.popups()->HideBuildingLockedPopup();
  f.Seconds(0.2f);
  EXPECT_LT(popup->GetRect()->anchoredPosition().y, 0);
  EXPECT_NE(f.buildingPopup(), nullptr);
  f.Seconds(0.1f);
  EXPECT_EQ(f.buildingPopup(), nullptr);
  EXPECT_TRUE(f.openPopups().empty());
  f.popups()->HideBuildingLockedPopup();  // none open: nothing
  f.Frame();
}

TEST_F(PopupFramework, HidingWhileTheSlideRunsReversesItFromWhereItIs) {
  BuildingView* bakery = f.building("Bakery");
  f.popups()->ShowBuildingLockedPopup(ModelRef<BuildingModel>(bakery, &bakery->model));
  BuildingLockedPopupWindow* popup = f.buildingPopup();
  f.Frames(6);
  const float midway = popup->GetRect()->anchoredPosition().y;
  ASSERT_GT(midway, popup->GetStartPos().y);
  ASSERT_LT(midway, 0);
  f.popups()->HideBuildingLockedPopup();
  f.Frames(2);
  // InBack first pulls back a little past where it was, then falls to the start.
  EXPECT_LT(std::abs(popup->GetRect()->anchoredPosition().y - midway), 60);
  f.Seconds(0.3f);
  EXPECT_TRUE(f.openPopups().empty());
}

TEST_F(PopupFramework, OneBuildingPopupPerBuildingAndANewBuildingReplacesTheOld) {
  hx::LogCapture log;
  BuildingView* bakery = f.building("Bakery");
  BuildingView* cafe = f.building("Cafe");
  f.popups()->ShowBuildingLockedPopup(ModelRef<BuildingModel>(bakery, &bakery->model));
  f.Frame();
  f.popups()->ShowBuildingLockedPopup(ModelRef<BuildingModel>(bakery, &bakery->model));
  EXPECT_EQ(f.openPopups().size(), 1u);
  EXPECT_EQ(log.Count("show"), 2u);  // the controller's and the slide's, once each
  BuildingLockedPopupWindow* first = f.buildingPopup();
  f.popups()->ShowBuildingLockedPopup(ModelRef<BuildingModel>(cafe, &cafe->model));
  EXPECT_TRUE(first->IsHiding());
  ASSERT_NE(f.buildingPopup(), nullptr);
  EXPECT_EQ(f.buildingPopup()->GetBuildingModel(), &cafe->model);
  f.Seconds(0.5f);
  ASSERT_EQ(f.openPopups().size(), 1u);
  EXPECT_EQ(f.buildingPopup()->GetBuildingModel(), &cafe->model);
}

TEST(PopupTemplates, AMissingBuildingTemplateIsOneErrorAndNothingOpens) {
  PopupFixture f({.buildingTemplate = false});
  f.Load();
  f.Frame();
  hx::LogCapture log;
  BuildingView* bakery = f.building("Bakery");
  f.popups()->ShowBuildingLockedPopup(ModelRef<BuildingModel>(bakery, &bakery->model));
  f.Frames(3);
  EXPECT_TRUE(f.openPopups().empty());
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("no popup for test_bakery"), std::string::npos) << log.Errors()[0];
}

}  // namespace
}  // namespace hexpress::test
