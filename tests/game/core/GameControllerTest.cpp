// The game controller's start-up and rules on a code-built scene with a real store: the
// tutorial flag, restoring the current city, city changes, the delivery handler's order and
// the gem milestones over runs of deliveries.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/storage/Settings.h"
#include "game/core/PlayerPrefsKeys.h"
#include "tests/game/core/GameHarness.h"

namespace hexpress::test {
namespace {

using Lines = std::vector<std::string>;

// rfind with position 0 can match only at the very start, so a line that has the prefix further in
// is dropped. The kept lines stay in their logged order.
Lines Filter(const Lines& lines, std::string_view prefix) {
  Lines out;
  for (const std::string& l : lines)
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

// Names each case of a table after its `name`.
struct CaseNameFn {
  // Being a template, one functor serves every table whose struct has a name field. GoogleTest
  // needs these names to be unique within a suite and made of letters, digits and underscores.
  template <class P>
  std::string operator()(const ::testing::TestParamInfo<P>& tc) const {
    return tc.param.name;
  }
};
constexpr CaseNameFn CaseName;

// ---- The tutorial flag on creation ----

struct TutorialCase {
  const char* name;
  bool showTutorial;
  // An empty optional leaves the key out of the store, as on a first start, which is different
  // from a stored 0.
  std::optional<int32_t> storedStatus;
  // The flag value the scene itself carries before the controller decides.
  bool sceneFlag;
  bool expectFlag;
  // The values announced during creation, in order; empty when the scene's flag was already right.
  std::vector<bool> expectChanges;
};

class TutorialOnCreation : public ::testing::TestWithParam<TutorialCase> {};

// The status is written before Load because the controller reads it while the scene is being
// created. No frame is run, so everything checked here is the result of creation alone.
TEST_P(TutorialOnCreation, FlagCanvasAndController) {
  const TutorialCase& c = GetParam();
  GameHarness game({.showTutorial = c.showTutorial, .sceneIsTutorial = c.sceneFlag});
  if (c.storedStatus) game.store().SetInt(PlayerPrefsKeys::tutorialStatus, *c.storedStatus);
  game.Load();
  GameScene& s = game.s();
  EXPECT_EQ(s.controller->IsTutorial(), c.expectFlag);
  // The probe records ON_TUTORIAL_CHANGED from creation on; a listener added by the test after
  // Load would come too late to see these changes.
  EXPECT_EQ(s.probe->changes, c.expectChanges);
  EXPECT_EQ(s.tutorial->visibilityCalls, 1);
  EXPECT_EQ(s.tutorial->canvasVisible, c.expectFlag);
  EXPECT_EQ(s.tutorial->enabled(), c.expectFlag);
}

// The tutorial is on when showTutorial is set and the status is absent or 1; 0 and 2 both count as
// done. A change is announced only if the scene's flag differs from the outcome: with a stored 0,
// a scene flag of true gives {false}, while a scene flag of false gives nothing.
INSTANTIATE_TEST_SUITE_P(Cases, TutorialOnCreation,
                         ::testing::Values(TutorialCase{"FreshInstall", true, std::nullopt, false, true, {true}},
                                           TutorialCase{"NotDoneSceneAlreadyOn", true, 1, true, true, {}},
                                           TutorialCase{"Done", true, 0, false, false, {}},
                                           TutorialCase{"DoneSceneOn", true, 0, true, false, {false}},
                                           TutorialCase{"OtherStoredValue", true, 2, false, false, {}},
                                           TutorialCase{"SwitchedOffFresh", false, std::nullopt, false, false, {}},
                                           TutorialCase{"SwitchedOffNotDoneSceneOn", false, 1, true, false, {false}}),
                         CaseName);

// Delivers twice to separate the two events: the finished event is raised on both deliveries, but
// the changed event only on the first, since by the second the flag is already off.
TEST(TutorialAcrossRestarts, EndsWithTheFirstDeliveryAndStaysEnded) {
  GameHarness game;
  game.Load();
  ASSERT_TRUE(game.s().controller->IsTutorial());
  game.Frame();
  int finished = 0;
  std::vector<bool> changes;
  game.s().controller->ON_TUTORIAL_FINISHED.Add([&] { ++finished; });
  game.s().controller->ON_TUTORIAL_CHANGED.Add([&](bool v) { changes.push_back(v); });
  hx::LogCapture log;
  game.Deliver();
  game.Deliver();
  EXPECT_FALSE(game.s().controller->IsTutorial());
  EXPECT_EQ(log.Count("GameController. ON_TUTORIAL_FINISHED."), 2u);
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(changes, std::vector<bool>{false});
  EXPECT_FALSE(game.s().tutorial->enabled());

  game.Restart();
  // The default of -1 tells a missing key from the stored 0, so this proves that the finished
  // status was saved and read back by the reopened store.
  EXPECT_EQ(game.store().GetInt(PlayerPrefsKeys::tutorialStatus, -1), 0);
  EXPECT_FALSE(game.s().controller->IsTutorial());
  EXPECT_FALSE(game.s().tutorial->enabled());
  EXPECT_FALSE(game.s().tutorial->canvasVisible);
}

TEST(TutorialAcrossRestarts, NeverRunsWhenSwitchedOff) {
  GameHarness game({.showTutorial = false});
  for (int run = 0; run < 2; ++run) {
    // Restart also serves as the first load, so run 0 starts with an empty store and run 1 with
    // whatever run 0 left behind.
    game.Restart();
    EXPECT_FALSE(game.s().controller->IsTutorial()) << "run " << run;
    EXPECT_FALSE(game.s().tutorial->enabled()) << "run " << run;
  }
  // Even with the status cleared back to "not done".
  game.store().DeleteAll();
  // With the store emptied the status is absent, which would turn the tutorial on if showTutorial
  // were set; the switch has to win.
  game.Restart();
  EXPECT_FALSE(game.s().controller->IsTutorial());
}

// ---- Restoring the current city ----

struct CityCase {
  const char* name;
  // An empty optional means that no city was ever stored.
  std::optional<std::string> stored;
  std::string expectCurrent;
  std::vector<bool> expectActive;  // city_1, city_2, city_soon
  // Counts only error lines that begin with "GameController.".
  size_t expectErrors;
};

class CityRestore : public ::testing::TestWithParam<CityCase> {};

// The stored ID must be in place before Load, because the current city is chosen while the scene
// is created. The views are read without running a frame, so the right city is already shown by
// then.
TEST_P(CityRestore, CurrentCityAndVisibleViews) {
  const CityCase& c = GetParam();
  GameHarness game;
  if (c.stored) game.store().SetString(PlayerPrefsKeys::currentCityKey, *c.stored);
  hx::LogCapture log;
  game.Load();
  GameScene& s = game.s();
  EXPECT_EQ(s.model->currentCityModel.GetID(), c.expectCurrent);
  std::vector<bool> active;
  // The views are listed in the order Build creates them, which is the order of expectActive.
  for (CityView* v : s.cityViews) active.push_back(v->gameObject().activeSelf());
  EXPECT_EQ(active, c.expectActive);
  EXPECT_EQ(Filter(log.Errors(), "GameController.").size(), c.expectErrors);
  // Restoring never rewrites what is stored.
  EXPECT_EQ(game.store().HasKey(PlayerPrefsKeys::currentCityKey), c.stored.has_value());
  if (c.stored) {
    EXPECT_EQ(game.store().GetString(PlayerPrefsKeys::currentCityKey), *c.stored);
  }
}

// Falling back to city_1 has two forms. "city_soon" is a known city that cannot be played yet, so
// it is passed over without an error; "atlantis" matches no record and logs one. "CITY_2" behaves
// like an unknown ID, because the comparison is case-sensitive.
INSTANTIATE_TEST_SUITE_P(Cases, CityRestore,
                         ::testing::Values(CityCase{"Absent", std::nullopt, "city_1", {true, false, false}, 0},
                                           CityCase{"Stored", "city_2", "city_2", {false, true, false}, 0},
                                           CityCase{"ComingSoon", "city_soon", "city_1", {true, false, false}, 0},
                                           CityCase{"Unknown", "atlantis", "city_1", {true, false, false}, 1},
                                           CityCase{"CaseMatters", "CITY_2", "city_1", {true, false, false}, 1}),
                         CaseName);

TEST(CityModels, OnePerRecordInOrderAndASeparateDefault) {
  GameHarness game;
  game.Load();
  GameModel& m = *game.s().model;
  ASSERT_EQ(m.cityModels.size(), 3u);
  EXPECT_EQ(m.cityModels[0].GetID(), "city_1");
  EXPECT_EQ(m.cityModels[1].GetID(), "city_2");
  EXPECT_EQ(m.cityModels[2].GetID(), "city_soon");
  // The default model uses the same record as cityModels[0] but is an object of its own, so the
  // two must not be treated as one by address.
  EXPECT_EQ(m.defaultCityModel.Config(), &game.content.city1);
  EXPECT_NE(&m.defaultCityModel, &m.cityModels[0]);
}

TEST(ChangeCurrentCity, StoresSwapsShownCityAndSurvivesARestart) {
  GameHarness game;
  game.Load();
  game.Frame();  // the first frame wires the city change
  GameScene& s = game.s();
  int changes = 0;
  s.model->currentCityModel.ON_CONFIG_CHANGED.Add([&](CityModel&) { ++changes; });
  // Index 1 is city_2, following the order of the records. The call stores the ID, switches the
  // current model to that record and swaps the active view.
  s.controller->ChangeCurrentCity(s.model->cityModels[1]);
  EXPECT_EQ(game.store().GetString(PlayerPrefsKeys::currentCityKey), "city_2");
  EXPECT_EQ(s.model->currentCityModel.GetID(), "city_2");
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(s.cityViews[0]->gameObject().activeSelf());
  EXPECT_TRUE(s.cityViews[1]->gameObject().activeSelf());

  // The same city again: stored again, but the model does not change.
  s.controller->ChangeCurrentCity(s.model->cityModels[1]);
  // The counter stays at 1 because the record is unchanged, so listeners are not told about a
  // switch to the city already shown.
  EXPECT_EQ(changes, 1);

  // The new scene knows the choice only through the store, so this shows that the ID was really
  // saved.
  game.Restart();
  EXPECT_EQ(game.s().model->currentCityModel.GetID(), "city_2");
  EXPECT_TRUE(game.s().cityViews[1]->gameObject().activeSelf());
}

// ---- The delivery handler ----

TEST(Delivery, StepsRunInOrder) {
  GameHarness game;
  game.Load();
  game.Frame();
  GameController& controller = *game.s().controller;
  GameModel& model = *game.s().model;
  // The parcels count is read inside the handler, so the logged line shows that the counter has
  // already risen when this listener runs.
  controller.ON_PARCEL_DELIVERED.Add([&](ParcelModel* parcel, hx::Vec3) {
    hx::Log("delivered " + parcel->GetID() + ": parcels=" + std::to_string(model.balanceModel.parcelsModel.Amount()));
  });
  controller.ON_TUTORIAL_CHANGED.Add([](bool v) { hx::Log(std::string("tutorial changed: ") + (v ? "on" : "off")); });
  controller.ON_TUTORIAL_FINISHED.Add([] {
    // Reading the status inside the handler proves that it was stored before the finished event
    // was raised; a listener may rely on that.
    hx::Log("tutorial finished: status=" +
            std::to_string(hx::Settings::Get().GetInt(PlayerPrefsKeys::tutorialStatus, -1)));
  });
  // Started after the first frame, so the start-up lines stay out of the exact comparison below.
  hx::LogCapture log;
  game.Deliver({1, 2, 3});
  // The whole list is compared, so an extra, missing or moved line fails. The delivery at (1, 2,
  // 3) starts its effects at (1, 5, 3), which is 3 higher. The box costs 5, giving five cash
  // pieces, and the single gem comes from this being the first parcel.
  EXPECT_EQ(log.Infos(),
            (Lines{"GameController. OnParcelDeliveredFireEvent", "delivered box: parcels=1",
                   "GameController. ON_TUTORIAL_FINISHED.", "tutorial changed: off", "tutorial controller disabled",
                   "tutorial finished: status=0", "effect cash x5 at (1, 5, 3) toward Player",
                   "effect gems x1 at (1, 5, 3) toward Player"}));
  EXPECT_TRUE(log.Errors().empty());
  // The pay is not credited at delivery: each piece credits itself when it is destroyed.
  EXPECT_EQ(model.balanceModel.cashModel.Amount(), 0u);
  EXPECT_EQ(model.balanceModel.gemModel.Amount(), 0u);
}

// Both optional components are left out, so the controller's tutorial reference is null as well.
// The delivery must still count the parcel and log no error, even though no frame has run yet.
TEST(Delivery, WithoutAnEffectComponentNothingFlies) {
  GameHarness game({.withEffect = false, .withTutorial = false});
  game.Load();
  hx::LogCapture log;
  game.Deliver();
  EXPECT_TRUE(Filter(log.Infos(), "effect").empty());
  EXPECT_TRUE(log.Errors().empty());
  EXPECT_EQ(game.s().model->balanceModel.parcelsModel.Amount(), 1u);
}

struct MilestoneCase {
  const char* name;
  int32_t milestone;
  std::string storedParcels;  // empty: nothing stored
  // -1 means the key is not written at all, which is how a first start looks.
  int32_t storedFirstFlag;    // -1: nothing stored
  int deliveries;
  // Counted from the start of the test, not from the stored number of parcels.
  std::vector<int> gemDeliveries;  // 1-based
  size_t expectErrors;
};

class GemMilestones : public ::testing::TestWithParam<MilestoneCase> {};

TEST_P(GemMilestones, GemsFollowTheRisenCounter) {
  const MilestoneCase& c = GetParam();
  GameHarness game({.gemMilestone = c.milestone});
  // This is the key TestContent gives the parcels currency; the two must stay the same or the
  // preset would be ignored. Amounts are stored as text, hence SetString.
  if (!c.storedParcels.empty()) game.store().SetString("test_parcels", c.storedParcels);
  if (c.storedFirstFlag >= 0) game.store().SetInt("very_first_parcel", c.storedFirstFlag);
  game.Load();
  game.Frame();
  std::vector<int> gems;
  hx::LogCapture log;
  for (int d = 1; d <= c.deliveries; ++d) {
    // The log covers the whole run, so the lines are counted before and after one delivery, and
    // the difference tells whether that delivery paid a gem.
    size_t before = Filter(log.Infos(), "effect gems").size();
    game.Deliver();
    size_t after = Filter(log.Infos(), "effect gems").size();
    ASSERT_LE(after - before, 1u);
    if (after > before) gems.push_back(d);
    // Each delivery adds one cash line, with or without a gem, so after delivery d there must be d
    // of them.
    EXPECT_EQ(Filter(log.Infos(), "effect cash x5").size(), static_cast<size_t>(d));
  }
  EXPECT_EQ(gems, c.gemDeliveries);
  EXPECT_EQ(log.Errors().size(), c.expectErrors);
  EXPECT_EQ(game.store().GetInt("very_first_parcel", -1), 1);
  EXPECT_EQ(game.store().GetInt(PlayerPrefsKeys::tutorialStatus, -1), 0);
}

// A gem is due for the very first parcel, and after that whenever the risen counter is a multiple
// of the milestone. EveryThird starts at 0: delivery 1 pays as the first, then 3, 6 and 9. With 2
// stored and the first gem already paid, the counter runs 3, 4, 5, 6, so deliveries 1 and 4 pay.
INSTANTIATE_TEST_SUITE_P(Cases, GemMilestones,
                         ::testing::Values(MilestoneCase{"EveryThird", 3, "", -1, 10, {1, 3, 6, 9}, 0},
                                           MilestoneCase{"EveryOne", 1, "", -1, 4, {1, 2, 3, 4}, 0},
                                           MilestoneCase{"EveryFifth", 5, "", -1, 11, {1, 5, 10}, 0},
                                           // Counted before the question: stored 2, the next delivery makes 3.
                                           MilestoneCase{"CounterRisesFirst", 3, "2", 1, 4, {1, 4}, 0},
                                           MilestoneCase{"FlagAlreadyPaid", 3, "0", 1, 4, {3}, 0},
                                           // A milestone of 0 cannot divide: only the first-parcel gem, and each
                                           // later question reports the bad value.
                                           MilestoneCase{"ZeroMilestone", 0, "", -1, 3, {1}, 2}),
                         CaseName);

// ---- The composition root ----

TEST(ApplicationContextLookup, FoundFromCreationAndAfterReload) {
  GameHarness game;
  // A count of 1 means there is a single subscriber; more would handle one delivery several times.
  game.Load();
  // The balance controller used app() in its creation step to subscribe.
  EXPECT_EQ(game.s().controller->ON_PARCEL_DELIVERED.Count(), 1u);
  EXPECT_EQ(game.s().balance->app(), game.s().ctx);

  // Valid only until the frame below, which replaces the scene. Afterwards the controller has to
  // be fetched again through game.s(), which Build has refilled.
  GameController* before = game.s().controller;
  before->ReloadScene();
  game.Frame();  // the reload happens at the end of the frame
  ASSERT_NE(game.s().ctx, nullptr);
  EXPECT_EQ(game.s().balance->app(), game.s().ctx);
  // Still 1 after the reload: the new scene's controller has its own event with one subscriber,
  // and nothing from the old scene was carried over.
  EXPECT_EQ(game.s().controller->ON_PARCEL_DELIVERED.Count(), 1u);
  EXPECT_EQ(game.engine().scene().path(), "scenes/test_game.json");
}

// The balance controller sits on a different object from the context, so it outlives it. Its app()
// must give neither the destroyed context nor a lasting null: it returns null while none exists
// and finds the replacement as soon as there is one.
TEST(ApplicationContextLookup, ADestroyedContextIsLookedUpAgain) {
  GameHarness game;
  game.Load();
  BalanceController* element = game.s().balance;
  ASSERT_EQ(element->app(), game.s().ctx);
  hx::Scene& scene = game.engine().scene();
  scene.Destroy(&game.s().ctx->gameObject());
  // The frame completes the destruction before app() is asked again.
  game.Frame();
  EXPECT_EQ(element->app(), nullptr);
  auto* replacement = scene.CreateObject("Another context")->AddComponent<ApplicationContext>();
  EXPECT_EQ(element->app(), replacement);
}

TEST(GameSettingsFrameRate, AppliedOnCreation) {
  for (int32_t fps : {60, 30}) {
    // The target frame rate is shared by the whole process. Setting it to 0 first makes sure that
    // the 60 checked below comes from this load and not from the round before.
    hx::Time::SetTargetFrameRate(0);
    GameHarness game;
    game.Load();
    EXPECT_EQ(hx::Time::TargetFrameRate(), 60) << "default";
    game.s().settings->targetFrameRate = fps;
    // Awake already ran once during Load, so it is called by hand to apply the changed field. The
    // round with 30 is the telling one, since 60 is also the default.
    game.s().settings->Awake();
    EXPECT_EQ(hx::Time::TargetFrameRate(), fps);
  }
}

}  // namespace
}  // namespace hexpress::test

namespace hexpress::test {
namespace {

// ---- Lifting the top HUD on short screens ----

struct ScreenCase {
  int width, height;
  bool lifted;
};

TEST(LiftTopHud, OnlyBelowARatioOfOnePointEight) {
  const ScreenCase cases[] = {{1080, 1920, true}, {1080, 2160, false}, {1000, 1800, false},
                              {1440, 2560, true}, {720, 1600, false},  {1200, 1200, true}};
  for (const ScreenCase& c : cases) {
    // The size is set before the scene is built, so loading and the first frame both see it.
    hx::Screen::SetSize(c.width, c.height);
    GameHarness game;
    game.Load();
    EXPECT_EQ(game.s().topScreenElements->anchoredPosition(), kTopHudStart) << "before the first frame";
    hx::LogCapture log;
    game.Frame();
    // Lifting moves the element to (0, 0); otherwise it must keep the position Build gave it.
    const hx::Vec2 expected = c.lifted ? hx::Vec2(0, 0) : kTopHudStart;
    EXPECT_EQ(game.s().topScreenElements->anchoredPosition(), expected) << c.width << "x" << c.height;
    EXPECT_EQ(log.Count("GameController. LiftUI"), c.lifted ? 1u : 0u) << c.width << "x" << c.height;
  }
  // The screen size outlives the harness, so the portrait size is put back for the tests that
  // follow.
  hx::Screen::SetSize(1080, 1920);
}

// ---- The three-finger cheat gesture ----

struct GestureCase {
  const char* name;
  bool showCheatPanel;
  // Seconds per frame; with the frame counts in held it gives the length of each touch.
  float dt;
  std::vector<std::pair<int, int>> held;  // (frames, touches), one segment after another
  std::vector<int> popupFrames;           // 1-based frames on which a cheat popup opens
};

// Turns touch counts per frame into finger presses and releases. A released finger still
// counts on the frame its release arrives, so a count that drops on frame f is released at
// the input of frame f - 1.
void Script(hx::ScriptedInput& script, const std::vector<std::pair<int, int>>& held) {
  int frame = 0;  // input moment of the first frame
  // Fingers held at the end of the previous segment. They are always numbers 0 to count - 1,
  // because presses add the next number and releases take the highest ones.
  int count = 0;
  for (auto [frames, touches] : held) {
    // At most one of these two loops does anything per segment. For {29, 3}, {10, 2}, {29, 3},
    // fingers 0 to 2 go down at 0, finger 2 goes up at 28 and comes down again at 39. Fingers of
    // the last segment are left down.
    for (int finger = count; finger < touches; ++finger) script.Down(frame, finger, {100.0f * finger, 500});
    for (int finger = touches; finger < count; ++finger) script.Up(frame - 1, finger, {100.0f * finger, 500});
    count = touches;
    frame += frames;
  }
}

class CheatGesture : public ::testing::TestWithParam<GestureCase> {};

TEST_P(CheatGesture, PopupsOpenAfterThreeSecondsOfExactlyThreeTouches) {
  const GestureCase& c = GetParam();
  GameHarness game({.showCheatPanel = c.showCheatPanel});
  // The input is scripted before the load, so presses at moment 0 are ready for the first frame.
  Script(game.script(), c.held);
  game.Load();
  int total = 0;
  for (auto [frames, touches] : c.held) total += frames;
  std::vector<int> opened;
  for (int f = 1; f <= total; ++f) {
    // Comparing the list's size around one frame ties each popup to the frame that opened it; f is
    // counted from 1, like popupFrames.
    const size_t before = game.s().popups->opened.size();
    game.Frame(c.dt);
    if (game.s().popups->opened.size() > before) opened.push_back(f);
  }
  EXPECT_EQ(opened, c.popupFrames);
  for (const std::string& id : game.s().popups->opened) EXPECT_EQ(id, "cheat_popup");
}

TEST(ShopButton, OpensTheShopOnceWiredOnTheFirstFrame) {
  GameHarness game;
  game.Load();
  // With no handler attached yet, this click is lost and not kept for later, which is why exactly
  // one popup is expected after the second click.
  game.s().shopButton->onClick.Raise();
  EXPECT_TRUE(game.s().popups->opened.empty()) << "not wired before the first frame";
  game.Frame();
  game.s().shopButton->onClick.Raise();
  EXPECT_EQ(game.s().popups->opened, std::vector<std::string>{"shop_popup"});
  // The controller leaves the button when it goes; a later click reaches no dead handler.
  game.engine().scene().Destroy(&game.s().controller->gameObject());
  // The controller is really gone only after this frame, so the handler count is read after it.
  game.Frame();
  EXPECT_EQ(game.s().shopButton->onClick.Count(), 0u);
}

// At 0.25 s a frame, 3 s is 12 frames, so the first popup opens on frame 12; time then starts from
// zero, and the next opens on frame 24. In AgainAfterAPause, 8 frames make only 2 s, the
// two-finger stretch resets them, and counting from frame 13 reaches 3 s on frame 24. Four fingers
// for 5 s open nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheatGesture,
    ::testing::Values(GestureCase{"ThreeSeconds", true, 0.25f, {{16, 3}}, {12}},
                      GestureCase{"SixSecondsTwoPopups", true, 0.25f, {{24, 3}}, {12, 24}},
                      // 2.9 s, two fingers, 2.9 s again: the count restarted, so never 3 s.
                      GestureCase{"TwoPointNineThenTwoFingers", true, 0.1f, {{29, 3}, {10, 2}, {29, 3}}, {}},
                      GestureCase{"TwoPointNineThenNone", true, 0.1f, {{29, 3}, {5, 0}, {29, 3}}, {}},
                      GestureCase{"AgainAfterAPause", true, 0.25f, {{8, 3}, {4, 2}, {12, 3}}, {24}},
                      GestureCase{"FourFingers", true, 0.25f, {{20, 4}}, {}},
                      GestureCase{"SwitchedOff", false, 0.25f, {{16, 3}}, {}}),
    CaseName);

}  // namespace
}  // namespace hexpress::test
