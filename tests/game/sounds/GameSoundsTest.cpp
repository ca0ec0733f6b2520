// The game's sound effects on the code-built game scene, heard through the real audio system
// on SDL's dummy driver (the tests' environment sets SDL_AUDIODRIVER=dummy), which counts
// what it is asked to play: each game event plays its one sound, a piece plays the coin or
// the gem by its currency's record, quick coins climb and a pile of them in one moment is
// heard once, and nothing is heard once the component is gone. The shipped scene carries the
// component and the game's type list knows it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Api.h"
#include "engine/data/AssetDatabase.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/ui/RegisterUiTypes.h"
#include "game/RegisterGameTypes.h"
#include "game/ui/GameSounds.h"
#include "tests/game/core/GameHarness.h"

namespace hexpress::test {
namespace {

using hx::SoundId;

class GameSoundsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Load();
    audio = std::make_unique<hx::Audio>(h.engine());
    ASSERT_TRUE(audio->deviceOpen()) << "SDL_AUDIODRIVER=dummy";
    h.Frame();  // the scene's own components start and subscribe
    handlersWithout = Handlers();
    sounds = h.engine().scene().CreateObject("Sounds")->AddComponent<GameSounds>();
    h.Frame();  // this one's first frame
  }
  void TearDown() override { audio.reset(); }  // before the harness's engine goes

  // Every sound's count, in SoundId order.
  std::vector<uint32_t> Heard() const {
    std::vector<uint32_t> counts;
    for (int i = 0; i < hx::kSoundCount; ++i) counts.push_back(audio->playCount(static_cast<SoundId>(i)));
    return counts;
  }
  static std::vector<uint32_t> Only(SoundId id, uint32_t times = 1) {
    std::vector<uint32_t> counts(hx::kSoundCount, 0);
    counts[static_cast<size_t>(id)] = times;
    return counts;
  }
  // Handlers on the controller's four events and the shop button's click.
  std::vector<size_t> Handlers() {
    GameController& c = controller();
    return {c.ON_PLAYER_GET_PARCEL.Count(), c.ON_PLAYER_LOST_PARCEL.Count(), c.ON_PARCEL_DELIVERED.Count(),
            c.ON_CURRENCY_DESTROYED.Count(), h.s().shopButton->onClick.Count()};
  }
  GameController& controller() { return *h.s().controller; }
  BalanceModel& balance() { return h.s().model->balanceModel; }

  GameHarness h;
  std::unique_ptr<hx::Audio> audio;
  GameSounds* sounds = nullptr;
  std::vector<size_t> handlersWithout;
};

struct EventCase {
  const char* what;
  std::function<void(GameSoundsTest&, GameHarness&)> fire;
  SoundId sound;
};

class EachEvent : public GameSoundsTest, public ::testing::WithParamInterface<int> {};

const std::vector<EventCase>& EventCases() {
  static const std::vector<EventCase> cases = {
      {"pickup",
       [](GameSoundsTest&, GameHarness& g) { g.s().controller->OnPlayerGetParcelFireEvent(&g.content.parcel); },
       SoundId::Pop},
      {"throw",
       [](GameSoundsTest&, GameHarness& g) { g.s().controller->OnPlayerLostParcelFireEvent(&g.content.parcel); },
       SoundId::Whoosh},
      {"delivery", [](GameSoundsTest&, GameHarness& g) { g.Deliver(); }, SoundId::Ding},
      {"cash piece",
       [](GameSoundsTest&, GameHarness& g) {
         g.s().controller->OnCurrencyDestroyedFireEvent(&g.s().model->balanceModel.cashModel);
       },
       SoundId::Coin},
      {"gem piece",
       [](GameSoundsTest&, GameHarness& g) {
         g.s().controller->OnCurrencyDestroyedFireEvent(&g.s().model->balanceModel.gemModel);
       },
       SoundId::Gem},
      {"button click", [](GameSoundsTest&, GameHarness& g) { g.s().shopButton->onClick.Raise(); }, SoundId::Click},
  };
  return cases;
}

TEST_P(EachEvent, PlaysItsOneSound) {
  const EventCase& c = EventCases()[static_cast<size_t>(GetParam())];
  SCOPED_TRACE(c.what);
  c.fire(*this, h);
  EXPECT_EQ(Heard(), Only(c.sound));
}

INSTANTIATE_TEST_SUITE_P(Events, EachEvent, ::testing::Range(0, 6), [](const auto& param) {
  std::string name = EventCases()[static_cast<size_t>(param.param)].what;
  for (char& ch : name)
    if (ch == ' ') ch = '_';
  return name;
});

TEST_F(GameSoundsTest, APieceIsAGemByItsRecordNotByWhichModelHoldsIt) {
  // A currency model of its own that carries the gem record: a gem.
  CurrencyModel other;
  other.SetConfig(balance().gemModel.Config());
  controller().OnCurrencyDestroyedFireEvent(&other);
  EXPECT_EQ(Heard(), Only(SoundId::Gem));
  other.SetConfig(nullptr);  // no record: the common coin
  h.Frame(0.5f);
  controller().OnCurrencyDestroyedFireEvent(&other);
  EXPECT_EQ(audio->playCount(SoundId::Coin), 1u);
  controller().OnCurrencyDestroyedFireEvent(nullptr);  // nothing to tell
  h.Frame(0.5f);
  EXPECT_EQ(audio->playCount(SoundId::Coin), 1u);
}

TEST_F(GameSoundsTest, QuickCoinsClimbAndAPauseStartsAgain) {
  std::vector<int32_t> runs;
  for (int i = 0; i < 10; ++i) {
    controller().OnCurrencyDestroyedFireEvent(&balance().cashModel);
    runs.push_back(sounds->CoinRun());
    h.Frame(0.1f);
  }
  EXPECT_EQ(runs, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 7, 7}));
  EXPECT_EQ(audio->playCount(SoundId::Coin), 10u);
  h.Frame(0.5f);
  controller().OnCurrencyDestroyedFireEvent(&balance().cashModel);
  EXPECT_EQ(sounds->CoinRun(), 0);
}

TEST_F(GameSoundsTest, CoinsOfOneMomentAreHeardOnceButStillClimb) {
  for (int i = 0; i < 4; ++i) controller().OnCurrencyDestroyedFireEvent(&balance().cashModel);
  EXPECT_EQ(audio->playCount(SoundId::Coin), 1u);
  EXPECT_EQ(sounds->CoinRun(), 3);
  h.Frame(0.05f);
  controller().OnCurrencyDestroyedFireEvent(&balance().cashModel);
  EXPECT_EQ(audio->playCount(SoundId::Coin), 2u);
}

TEST_F(GameSoundsTest, OnceDestroyedItHearsNothingAndLeavesNoHandlerBehind) {
  std::vector<size_t> one = handlersWithout;
  for (size_t& n : one) ++n;
  EXPECT_EQ(Handlers(), one);
  hx::Destroy(&sounds->gameObject());
  h.Frame();
  EXPECT_EQ(Handlers(), handlersWithout);
  for (const EventCase& c : EventCases()) c.fire(*this, h);
  EXPECT_EQ(Heard(), std::vector<uint32_t>(hx::kSoundCount, 0));
}

TEST(ShippedScene, HasOneSoundsObjectThatTheGamesTypeListKnows) {
  hx::RegisterUiTypes();
  hx::RegisterPhysicsTypes();
  RegisterGameTypes();
  hx::AssetDatabase assets{std::string(HX_SOURCE_DIR) + "/content"};
  hx::LogCapture log;
  hx::Scene scene(true);
  ASSERT_TRUE(assets.LoadScene(scene, "scenes/game.json"));
  std::vector<GameSounds*> found;
  scene.FindObjectsOfType(found, true);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->gameObject().name(), "Sounds");
  EXPECT_GT(found[0]->volume, 0.0f);
  EXPECT_LE(found[0]->volume, 1.0f);
  for (const std::string& e : log.Errors()) EXPECT_EQ(e.find("GameSounds"), std::string::npos) << e;
}

}  // namespace
}  // namespace hexpress::test
