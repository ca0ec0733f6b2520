// Buildings and their purchase on the popup test scene: the walk-in squash and its popup
// (once, not after the courier left, not while the tutorial hides the buildings), the
// purchase through the popup's button (below the price nothing, the exact price buys and
// leaves 0, the licence 2 then 3 at 100 then 105, walking out before pressing changes
// nothing, pressing and walking out still buys, cash arriving enables the button), the
// checks at the end of the slide (no second purchase of one building, no purchase the cash
// no longer covers, no purchase at a broken price), a popup shown again wiring each of its
// handlers once, the skins after a restart, and a child
// process killed in the middle of purchases never leaving cash taken for a locked building.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/storage/Settings.h"
#include "game/city/AirportView.h"
#include "game/city/DoAnimations.h"
#include "game/economy/BalanceController.h"
#include "tests/game/popups/PopupFixture.h"

namespace hexpress::test {
namespace {

constexpr float kSquash = 0.1f;
constexpr float kSlide = 0.25f;

hx::GameObject* Child(BuildingView* b, const char* name) {
  for (hx::Transform* t : b->transform().children())
    if (t->gameObject().name() == name) return &t->gameObject();
  return nullptr;
}

class Buildings : public ::testing::Test {
 protected:
  void Start(PopupSceneOptions options = {}) {
    f.options = options;
    f.Load();
    f.Frame();
  }
  // Walks in and waits out the squash and the slide: the popup is open and still.
  BuildingLockedPopupWindow* Enter(const std::string& building) {
    f.WalkInto(building);
    f.Seconds(kSquash + kSlide + 0.1f);
    return f.buildingPopup();
  }
  void Press() {
    ASSERT_NE(f.buildingPopup(), nullptr);
    f.Tap(*f.buildingPopup()->GetCurrencyButton());
    f.Frames(2);
  }
  void WaitOutTheSlide() { f.Seconds(kSlide + 0.5f); }
  std::string Stored(const std::string& key) {
    return f.store().HasKey(key) ? std::to_string(f.store().GetInt(key, -1)) : "(absent)";
  }
  std::string StoredCash() { return f.store().GetString("test_cash", "(absent)"); }

  PopupFixture f;
};

TEST_F(Buildings, WalkingIntoALockedBuildingOpensThePopupAfterTheSquash) {
  Start();
  BuildingView* bakery = f.building("Bakery");
  hx::GameObject* site = Child(bakery, "Site");
  EXPECT_TRUE(site->activeSelf());
  EXPECT_FALSE(Child(bakery, "Skin")->activeSelf());
  hx::LogCapture log;
  f.WalkInto("Bakery");
  f.Frame();
  EXPECT_TRUE(log.Contains("enter"));
  EXPECT_LT(site->transform().localScale().y, 1.0f);  // squashing
  EXPECT_EQ(f.buildingPopup(), nullptr);
  f.Seconds(kSquash);
  ASSERT_NE(f.buildingPopup(), nullptr);
  EXPECT_EQ(f.buildingPopup()->GetBuildingModel(), &bakery->model);
  f.Seconds(0.4f);
  EXPECT_NEAR(site->transform().localScale().y, 1.0f, 1e-4f);  // sprung back
  // The popup names the building and offers it at the first price.
  auto* name = hx::TypeInfoOf<BuildingLockedPopupWindow>().FindField("_nameText");
  EXPECT_EQ((*static_cast<hx::Ref<hx::Label>*>(name->address(f.buildingPopup())))->text, "test_bakery");
  EXPECT_FALSE(f.buildingPopup()->GetCurrencyButton()->GetButton()->interactable);
}

TEST_F(Buildings, WalkingInTwiceDuringTheSquashOpensOnePopup) {
  Start();
  f.WalkInto("Bakery");
  f.Frame();
  f.WalkOut();
  f.Frame();
  f.WalkInto("Bakery");
  f.Frames(2);
  f.Seconds(0.5f);
  EXPECT_EQ(f.openPopups().size(), 1u);
}

TEST_F(Buildings, LeavingDuringTheSquashOpensNothing) {
  Start();
  BuildingView* bakery = f.building("Bakery");
  f.WalkInto("Bakery");
  f.Frame();
  f.WalkOut();
  f.Seconds(0.6f);
  EXPECT_TRUE(f.openPopups().empty());
  EXPECT_NEAR(Child(bakery, "Site")->transform().localScale().y, 1.0f, 1e-4f);
}

TEST_F(Buildings, WhileTheTutorialRunsBuildingsAreHiddenAndOpenNothing) {
  Start({.showTutorial = true});
  BuildingView* bakery = f.building("Bakery");
  EXPECT_FALSE(Child(bakery, "Site")->activeSelf());
  EXPECT_FALSE(Child(bakery, "Skin")->activeSelf());
  EXPECT_FALSE(Child(f.building("Airport"), "Skin")->activeSelf());
  f.WalkInto("Bakery");
  f.Seconds(0.5f);
  EXPECT_TRUE(f.openPopups().empty());
  EXPECT_EQ(static_cast<AirportView*>(f.building("Airport"))->_uiAirportRadar.Get(), nullptr);

  f.ctx()->controller->FinishTutorial();
  f.Frame();
  EXPECT_TRUE(Child(bakery, "Site")->activeSelf());
  EXPECT_TRUE(Child(f.building("Open shop"), "Skin")->activeSelf());
  EXPECT_TRUE(Child(f.building("House"), "Skin")->activeSelf());
  auto* airport = static_cast<AirportView*>(f.building("Airport"));
  EXPECT_TRUE(Child(airport, "Skin")->activeSelf());
  ASSERT_NE(airport->_uiAirportRadar.Get(), nullptr);  // the icon arrives with the end of the tutorial
}

struct PurchaseCase {
  const char* name;
  const char* cash;
  bool bought;
  const char* cashAfter;
};

class Purchases : public Buildings, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(Purchases, TheButtonBuysExactlyWhenTheCashCoversThePrice) {
  const PurchaseCase& c = GetParam();
  Start({.cashDefault = c.cash});
  ASSERT_NE(Enter("Bakery"), nullptr);
  EXPECT_EQ(f.buildingPopup()->GetCurrencyButton()->GetButton()->interactable, c.bought);
  Press();
  WaitOutTheSlide();
  EXPECT_EQ(f.buildingPopup() == nullptr, c.bought);
  EXPECT_EQ(Stored("test_bakery"), c.bought ? "1" : "(absent)");
  EXPECT_EQ(Stored("licence_number"), c.bought ? "2" : "(absent)");
  EXPECT_EQ(std::to_string(f.cash().Amount()), c.cashAfter);
  BuildingView* bakery = f.building("Bakery");
  EXPECT_EQ(Child(bakery, "Skin")->activeSelf(), c.bought);
  EXPECT_EQ(Child(bakery, "Site")->activeSelf(), !c.bought);
}

INSTANTIATE_TEST_SUITE_P(Cash, Purchases,
                         ::testing::Values(PurchaseCase{"OneShort", "99", false, "99"},
                                           PurchaseCase{"Exactly", "100", true, "0"},
                                           PurchaseCase{"More", "250", true, "150"}),
                         [](const ::testing::TestParamInfo<PurchaseCase>& tc) { return std::string(tc.param.name); });

TEST_F(Buildings, TwoPurchasesCountTheLicenceUpAtTheGrowingPrice) {
  Start({.cashDefault = "205"});
  Enter("Bakery");
  Press();
  WaitOutTheSlide();
  EXPECT_EQ(Stored("licence_number"), "2");
  EXPECT_EQ(StoredCash(), "105");
  f.WalkOut();
  f.Frame();
  Enter("Cafe");
  EXPECT_TRUE(f.buildingPopup()->GetCurrencyButton()->GetButton()->interactable);
  Press();
  WaitOutTheSlide();
  EXPECT_EQ(Stored("licence_number"), "3");
  EXPECT_EQ(StoredCash(), "0");
  EXPECT_EQ(Stored("test_cafe"), "1");
}

TEST_F(Buildings, WalkingOutBeforePressingChangesNothing) {
  Start({.cashDefault = "500"});
  Enter("Bakery");
  f.WalkOut();
  WaitOutTheSlide();
  EXPECT_TRUE(f.openPopups().empty());
  EXPECT_EQ(StoredCash(), "500");
  EXPECT_EQ(Stored("licence_number"), "(absent)");
  EXPECT_EQ(Stored("test_bakery"), "(absent)");
}

TEST_F(Buildings, PressingAndWalkingOutAtOnceStillBuys) {
  Start({.cashDefault = "500"});
  Enter("Bakery");
  f.Tap(*f.buildingPopup()->GetCurrencyButton());
  f.Frames(2);
  f.WalkOut();
  WaitOutTheSlide();
  EXPECT_EQ(Stored("test_bakery"), "1");
  EXPECT_EQ(StoredCash(), "400");
}

// A popup shown a second time wires its buttons and its cash once, not twice: one press
// slides it out once and buys once, one close slides it out once.
struct ShowAgainCase {
  const char* name;
  bool unlock;  // presses the unlock button, else the close button
  const char* cashAfter;
};

class ShownAgain : public Buildings, public ::testing::WithParamInterface<ShowAgainCase> {};

TEST_P(ShownAgain, EachHandlerIsWiredOnce) {
  const ShowAgainCase& c = GetParam();
  Start({.cashDefault = "500"});
  BuildingLockedPopupWindow* popup = Enter("Bakery");
  ASSERT_NE(popup, nullptr);
  popup->OnShow();
  f.Seconds(kSlide + 0.1f);
  hx::LogCapture log;
  if (c.unlock) {
    Press();
  } else {
    ASSERT_NE(popup->closeButton.Get(), nullptr);
    f.Tap(*popup->closeButton);
    f.Frames(2);
  }
  WaitOutTheSlide();
  EXPECT_EQ(log.Count("hide"), 1u) << "one slide out";
  EXPECT_TRUE(f.openPopups().empty());
  EXPECT_EQ(std::to_string(f.cash().Amount()), c.cashAfter);
  EXPECT_EQ(Stored("licence_number"), c.unlock ? "2" : "(absent)");
}

INSTANTIATE_TEST_SUITE_P(Button, ShownAgain,
                         ::testing::Values(ShowAgainCase{"Unlock", true, "400"}, ShowAgainCase{"Close", false, "500"}),
                         [](const ::testing::TestParamInfo<ShowAgainCase>& tc) { return std::string(tc.param.name); });

TEST_F(Buildings, CashArrivingWhileThePopupIsOpenEnablesTheButton) {
  Start({.cashDefault = "97"});
  Enter("Bakery");
  hx::Button* button = f.buildingPopup()->GetCurrencyButton()->GetButton();
  BalanceRules& balance = *f.ctx()->controller->balanceController;
  for (int coin = 0; coin < 2; ++coin) balance.OnCurrencyDestroyed(&f.cash());  // a delivery's coins land
  EXPECT_FALSE(button->interactable);
  balance.OnCurrencyDestroyed(&f.cash());
  EXPECT_TRUE(button->interactable);
  Press();
  WaitOutTheSlide();
  EXPECT_EQ(Stored("test_bakery"), "1");
  EXPECT_EQ(StoredCash(), "0");
}

TEST_F(Buildings, ABuildingBoughtByAnotherPopupIsNotBoughtAgain) {
  Start({.cashDefault = "500"});
  BuildingView* bakery = f.building("Bakery");
  f.popups()->ShowBuildingLockedPopup(ModelRef<BuildingModel>(bakery, &bakery->model));
  f.Frame();
  f.buildingPopup()->OnClickCurrencyButton();
  f.Frames(2);  // the first popup is sliding out with its purchase
  f.popups()->ShowBuildingLockedPopup(ModelRef<BuildingModel>(bakery, &bakery->model));
  f.Frame();
  ASSERT_EQ(f.openPopups().size(), 2u);
  hx::LogCapture log;
  f.buildingPopup()->OnClickCurrencyButton();
  WaitOutTheSlide();
  EXPECT_EQ(StoredCash(), "400");
  EXPECT_EQ(Stored("licence_number"), "2");
  EXPECT_TRUE(log.Contains("BuildingLockedPopupWindow. test_bakery is already unlocked; nothing bought."));
}

TEST_F(Buildings, CashThatNoLongerCoversThePriceBuysNothing) {
  Start({.cashDefault = "150"});
  BuildingView* bakery = f.building("Bakery");
  BuildingView* cafe = f.building("Cafe");
  f.popups()->ShowBuildingLockedPopup(ModelRef<BuildingModel>(bakery, &bakery->model));
  f.Frame();
  f.buildingPopup()->OnClickCurrencyButton();
  f.Frames(2);
  f.popups()->ShowBuildingLockedPopup(ModelRef<BuildingModel>(cafe, &cafe->model));
  f.Frame();
  hx::LogCapture log;
  f.buildingPopup()->OnClickCurrencyButton();  // pressed while the cash still covered 100
  WaitOutTheSlide();
  EXPECT_EQ(StoredCash(), "50");
  EXPECT_EQ(Stored("licence_number"), "2");
  EXPECT_EQ(Stored("test_cafe"), "(absent)");
  EXPECT_TRUE(log.Contains("BuildingLockedPopupWindow. Not enough cash for test_cafe: 50 of 105; nothing bought."));
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(Buildings, ANegativePriceMakesTheBuildingNotPurchasable) {
  Start({.cashDefault = "500", .unlockCost = -100});
  hx::LogCapture log;
  Enter("Bakery");
  ASSERT_NE(f.buildingPopup(), nullptr);
  EXPECT_FALSE(f.buildingPopup()->GetCurrencyButton()->GetButton()->interactable);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{
                              "BuildingLockedPopupWindow. The unlock cost is out of range; test_bakery cannot be "
                              "bought."});
  Press();
  f.buildingPopup()->OnClickCurrencyButton();  // even a press that got through
  WaitOutTheSlide();
  EXPECT_EQ(StoredCash(), "500");
  EXPECT_EQ(Stored("test_bakery"), "(absent)");
  EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(Buildings, TheAirportOpensItsPopupAtOnceAndWalkingOutLeavesIt) {
  Start();
  Enter("Bakery");
  f.WalkInto("Airport");
  f.Frame();
  std::vector<PopupWindowBase*> open = f.openPopups();
  ASSERT_EQ(open.size(), 2u);
  EXPECT_EQ(open[1]->GetWindowID(), "airport_popup");
  EXPECT_TRUE(open[0]->IsHiding());  // leaving the bakery slid its popup away
  f.WalkOut();
  f.Seconds(0.5f);
  ASSERT_EQ(f.openPopups().size(), 1u);
  EXPECT_EQ(f.openPopups()[0]->GetWindowID(), "airport_popup");
}

TEST_F(Buildings, AnAirportWithoutARecordHasNoIconButStillOpensItsPopup) {
  hx::LogCapture log;
  Start();
  EXPECT_EQ(log.Count("BuildingView. Nameless airport Has No Config."), 1u);
  auto* airport = static_cast<AirportView*>(f.building("Nameless airport"));
  EXPECT_EQ(airport->_uiAirportRadar.Get(), nullptr);
  EXPECT_NE(static_cast<AirportView*>(f.building("Airport"))->_uiAirportRadar.Get(), nullptr);
  f.WalkInto("Nameless airport");
  f.Frame();
  ASSERT_EQ(f.openPopups().size(), 1u);
  EXPECT_EQ(f.openPopups()[0]->GetWindowID(), "airport_popup");
}

TEST_F(Buildings, UnlockedAndRecordlessBuildingsOpenNothing) {
  hx::LogCapture log;
  Start();
  EXPECT_EQ(log.Count("BuildingView. Nameless Has No Config."), 1u);
  for (const char* name : {"Open shop", "House", "Nameless"}) {
    f.WalkInto(name);
    f.Seconds(0.3f);
    EXPECT_TRUE(f.openPopups().empty()) << name;
  }
  EXPECT_TRUE(Child(f.building("Open shop"), "Skin")->activeSelf());
  EXPECT_FALSE(Child(f.building("Open shop"), "Site")->activeSelf());
}

TEST_F(Buildings, AfterARestartABoughtBuildingShowsItsSkinAtOnce) {
  Start({.cashDefault = "100"});
  Enter("Bakery");
  Press();
  WaitOutTheSlide();
  f.store();  // the same store, read again by a new run
  f.Load();
  f.Frame();
  BuildingView* bakery = f.building("Bakery");
  EXPECT_TRUE(Child(bakery, "Skin")->activeSelf());
  EXPECT_FALSE(Child(bakery, "Site")->activeSelf());
  EXPECT_EQ(f.cash().Amount(), 0u);
}

// ---- A purchase is one stored change ----

// The price of the building bought with licence number n, as the balance works it out.
uint64_t PriceAt(int n) { return static_cast<uint64_t>(std::nearbyint(std::pow(1.05f, float(n) - 1.0f) * 100.0f)); }

constexpr uint64_t kStartCash = 1000000000;
constexpr int kKillBuildings = 300;

// The child: buys building after building. After every write that reaches the file it
// tells the parent and waits for a go-ahead, so the parent can kill it at exactly that
// point: just after any one commit.
[[noreturn]] void BuyUntilKilled(int report, int goAhead) {
  PopupFixture f({.cashDefault = std::to_string(kStartCash)});
  const std::string file = f.store().FilePath();
  const uint32_t size = static_cast<uint32_t>(file.size());
  if (write(report, &size, sizeof size) != sizeof size || write(report, file.data(), size) != ssize_t(size)) _exit(3);
  f.store().SetAfterWriteHook([report, goAhead] {
    char c = 1;
    if (write(report, &c, 1) != 1 || read(goAhead, &c, 1) != 1) _exit(3);
  });
  f.Load();
  f.Frame();
  std::vector<BuildingConfig> configs(kKillBuildings);
  std::vector<BuildingModel> models(kKillBuildings);
  for (int i = 0; i < kKillBuildings; ++i) {
    configs[size_t(i)].ID = "kill_" + std::to_string(i);
    models[size_t(i)].SetConfig(&configs[size_t(i)]);
  }
  for (int i = 0; i < kKillBuildings; ++i) {
    f.popups()->ShowBuildingLockedPopup(ModelRef<BuildingModel>(f.popups(), &models[size_t(i)]));
    f.Frame(0.1f);
    f.buildingPopup()->OnClickCurrencyButton();
    for (int k = 0; k < 6; ++k) f.Frame(0.1f);
  }
  _exit(0);
}

// Killed just after each of its first writes in turn, the buyer leaves a store whose cash,
// licence and unlocked buildings agree: every building paid for is unlocked and counted.
TEST(PurchaseStore, AKilledRunNeverLeavesCashTakenForALockedBuilding) {
  for (int killAt = 1; killAt <= 8; ++killAt) {
    int reports[2], goAheads[2];
    ASSERT_EQ(pipe(reports), 0);
    ASSERT_EQ(pipe(goAheads), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(reports[0]);
      close(goAheads[1]);
      BuyUntilKilled(reports[1], goAheads[0]);
    }
    close(reports[1]);
    close(goAheads[0]);
    uint32_t size = 0;
    ASSERT_EQ(read(reports[0], &size, sizeof size), ssize_t(sizeof size));
    std::string file(size, '\0');
    ASSERT_EQ(read(reports[0], file.data(), size), ssize_t(size));
    for (int writes = 1;; ++writes) {
      char c = 0;
      ASSERT_EQ(read(reports[0], &c, 1), 1) << "the buyer stopped before write " << killAt;
      if (writes == killAt) break;
      ASSERT_EQ(write(goAheads[1], &c, 1), 1);
    }
    kill(pid, SIGKILL);
    close(reports[0]);
    close(goAheads[1]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));

    const std::string dir = file.substr(0, file.rfind('/'));
    {
      hx::Settings store(dir);
      const int licence = store.GetInt("licence_number", 1);
      int unlocked = 0;
      for (int i = 0; i < kKillBuildings; ++i) unlocked += store.GetInt("kill_" + std::to_string(i), 0) == 1;
      uint64_t spent = 0;
      for (int n = 1; n < licence; ++n) spent += PriceAt(n);
      SCOPED_TRACE("killed after write " + std::to_string(killAt));
      EXPECT_EQ(unlocked, licence - 1);
      EXPECT_EQ(store.GetString("test_cash", std::to_string(kStartCash)), std::to_string(kStartCash - spent));
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
}

}  // namespace
}  // namespace hexpress::test
