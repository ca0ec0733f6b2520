// The music and sounds switches through a real store and the audio system on SDL's dummy
// driver: both start on; a tap flips one, shows its off mark, silences its part and is
// stored at once; a new run restores both; an open popup ducks the music and the sounds
// until it starts hiding; and the shipped HUD carries both switches wired to the popups.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/render/Renderer.h"
#include "engine/storage/Settings.h"
#include "engine/ui/RegisterUiTypes.h"
#include "game/RegisterGameTypes.h"
#include "game/core/PlayerPrefsKeys.h"
#include "game/ui/PopupWindowBase.h"
#include "game/ui/PopupWindowController.h"
#include "game/ui/SoundSwitches.h"
#include "tests/game/core/ShippedScene.h"
#include "tests/support/EngineRig.h"

namespace hexpress::test {
namespace {

// Fixture whose tests each start with one finished Run: scene built, audio open, two frames gone
// by. Run assigns all the pointers below again, so a pointer copied out before a second Run must
// not be used after it. The rig is declared before the audio because the audio is built on the
// rig's engine and has to be destroyed first.
class Switches : public ::testing::Test {
 protected:
  void SetUp() override { Run(); }
  void TearDown() override { audio.reset(); }
  // A new run of the game: a fresh engine over the same store.
  void Run() {
    // The old audio refers to the engine that Load is about to replace, so it goes first. On the
    // first run the pointer is still null and this does nothing.
    audio.reset();
    rig.Load("switches", [this](hx::Scene& scene) {
      hx::GameObject* o = scene.CreateObject("Switches");
      // Returns the button and hands its mark back through the reference, so one call fills two
      // members.
      auto button = [&](const char* name, hx::GameObject*& mark) {
        hx::GameObject* b = scene.CreateObject(name, &o->transform());
        b->AddComponent<hx::RectTransform>();
        mark = scene.CreateObject("Off", &b->transform());
        return b->AddComponent<hx::Button>();
      };
      musicButton = button("Music", musicMark);
      soundsButton = button("Sounds", soundsMark);
      popups = scene.CreateObject("Popups");
      switches = o->AddComponent<SoundSwitches>();
      switches->musicButton = musicButton;
      switches->soundsButton = soundsButton;
      switches->musicOffMark = musicMark;
      switches->soundsOffMark = soundsMark;
      switches->popups = popups;
      return true;
    });
    audio = std::make_unique<hx::Audio>(rig.engine());
    ASSERT_TRUE(audio->deviceOpen()) << "SDL_AUDIODRIVER=dummy";
    // Tests read switches, marks and gains straight after Run, so these frames must be enough for
    // the stored state to take effect.
    Frame();
    Frame();
  }
  void Frame() { rig.engine().Frame(1.0f / 60); }

  hx::test::EngineRig rig{"hexpress-switches-test-"};
  std::unique_ptr<hx::Audio> audio;
  SoundSwitches* switches = nullptr;
  hx::Button* musicButton = nullptr;
  hx::Button* soundsButton = nullptr;
  hx::GameObject* musicMark = nullptr;
  hx::GameObject* soundsMark = nullptr;
  hx::GameObject* popups = nullptr;
};

TEST_F(Switches, ATapFlipsOneStoresItAndSilencesItsPart) {
  EXPECT_TRUE(switches->IsMusicOn());
  EXPECT_TRUE(switches->IsSoundsOn());
  EXPECT_FALSE(musicMark->activeSelf());
  // Music at full plays at musicVolume, while sounds at full play at 1.
  EXPECT_FLOAT_EQ(audio->musicGain(), switches->musicVolume);
  EXPECT_FLOAT_EQ(audio->effectsGain(), 1);
  // Raised directly, with no frame after it, so the handler must change flag, mark, gain and store
  // before Raise returns.
  musicButton->onClick.Raise();
  EXPECT_FALSE(switches->IsMusicOn());
  EXPECT_TRUE(musicMark->activeSelf());
  EXPECT_FALSE(soundsMark->activeSelf());
  EXPECT_EQ(audio->musicGain(), 0);
  EXPECT_FLOAT_EQ(audio->effectsGain(), 1) << "the other part plays on";
  // The fallback is the opposite of the expected value, so a key that was never written fails
  // here: 1 would come back instead of 0.
  EXPECT_EQ(rig.store().GetInt(std::string(PlayerPrefsKeys::musicOn), 1), 0) << "stored at once";
  soundsButton->onClick.Raise();
  EXPECT_EQ(audio->effectsGain(), 0);
  EXPECT_EQ(rig.store().GetInt(std::string(PlayerPrefsKeys::soundsOn), 1), 0);
  musicButton->onClick.Raise();
  EXPECT_FLOAT_EQ(audio->musicGain(), switches->musicVolume);
  EXPECT_EQ(rig.store().GetInt(std::string(PlayerPrefsKeys::musicOn), 0), 1);
}

TEST_F(Switches, ANewRunRestoresBoth) {
  struct Case {
    bool music, sounds;
  };
  // Each case changes at least one switch from the case before. The last one turns both on over
  // stored zeros, so it can't pass on defaults alone.
  for (const Case c : {Case{false, true}, Case{true, false}, Case{false, false}, Case{true, true}}) {
    SCOPED_TRACE(testing::Message() << "music " << c.music << ", sounds " << c.sounds);
    switches->SetMusicOn(c.music);
    switches->SetSoundsOn(c.sounds);
    rig.ReopenStore();
    Run();
    // Run has replaced the component, so this reads the new switches and not the ones set above.
    EXPECT_EQ(switches->IsMusicOn(), c.music);
    EXPECT_EQ(switches->IsSoundsOn(), c.sounds);
    EXPECT_EQ(musicMark->activeSelf(), !c.music);
    EXPECT_EQ(soundsMark->activeSelf(), !c.sounds);
    EXPECT_EQ(audio->musicGain() > 0, c.music) << "the right gain from the first frame";
    EXPECT_EQ(audio->effectsGain() > 0, c.sounds);
  }
}

TEST_F(Switches, AnOpenPopupDucksUntilItHides) {
  EXPECT_FALSE(switches->IsPopupOpen());
  hx::GameObject* p = rig.engine().scene().CreateObject("Popup", &popups->transform());
  p->AddComponent<hx::RectTransform>();
  auto* popup = p->AddComponent<PopupWindowBase>();
  EXPECT_FALSE(switches->IsPopupOpen()) << "not before it shows";
  Frame();
  Frame();
  ASSERT_TRUE(popup->IsShown());
  EXPECT_TRUE(switches->IsPopupOpen());
  // The duck multiplies the normal volume. For sounds that volume is 1, so the duck factor itself
  // is expected below.
  EXPECT_FLOAT_EQ(audio->musicGain(), switches->musicVolume * switches->musicDuck);
  EXPECT_FLOAT_EQ(audio->effectsGain(), switches->soundsDuck);
  popup->HideWindow();
  Frame();
  EXPECT_FALSE(switches->IsPopupOpen()) << "on its way out it lets go";
  EXPECT_FLOAT_EQ(audio->musicGain(), switches->musicVolume);
  EXPECT_FLOAT_EQ(audio->effectsGain(), 1);
  // With music off, a second popup would expose a duck that sets musicVolume * musicDuck without
  // looking at the switch.
  switches->SetMusicOn(false);
  hx::GameObject* q = rig.engine().scene().CreateObject("Popup 2", &popups->transform());
  q->AddComponent<hx::RectTransform>();
  q->AddComponent<PopupWindowBase>();
  Frame();
  Frame();
  EXPECT_EQ(audio->musicGain(), 0) << "a duck never turns switched-off music back on";
}

// No engine or frame runs here, so the checks cover only the references as loaded.
TEST(ShippedSwitches, TheHudCarriesBothWiredToThePopups) {
  hx::AssetDatabase assets{ShippedContent()};
  hx::LogCapture log;
  hx::Scene scene(true);
  ASSERT_TRUE(LoadShippedScene(assets, scene));
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
  std::vector<SoundSwitches*> all;
  scene.FindObjectsOfType(all, true);
  ASSERT_EQ(all.size(), 1u);
  const SoundSwitches& s = *all[0];
  // Fatal, because the lines below dereference these references.
  ASSERT_TRUE(s.musicButton && s.soundsButton && s.musicOffMark && s.soundsOffMark && s.popups);
  // Each mark must sit under its own button, so two swapped marks would fail both checks.
  EXPECT_TRUE(s.musicOffMark->transform().IsChildOf(s.musicButton->transform()));
  EXPECT_TRUE(s.soundsOffMark->transform().IsChildOf(s.soundsButton->transform()));
  // The fixture uses a bare object as the popups' parent; this ties the shipped reference to the
  // object with the real controller.
  EXPECT_NE(s.popups->GetComponent<PopupWindowController>(), nullptr) << "where popups are made";
}

}  // namespace
}  // namespace hexpress::test
