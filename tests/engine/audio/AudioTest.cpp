// The audio system on SDL's dummy driver (the tests' environment sets SDL_AUDIODRIVER=dummy):
// it opens a device and joins the engine, counts the plays it hands over, and leaves
// nothing behind; with no device it stays silent instead of failing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace hx::test {
namespace {

TEST(Audio, OpensADeviceJoinsTheEngineAndCountsPlays) {
  ASSERT_EQ(Audio::Get(), nullptr);
  Engine engine;
  {
    LogCapture log;
    Audio audio(engine);
    ASSERT_TRUE(audio.deviceOpen()) << "SDL_AUDIODRIVER=dummy";
    EXPECT_TRUE(audio.sampleRate() == 48000 || audio.sampleRate() == 44100) << audio.sampleRate();
    EXPECT_EQ(Audio::Get(), &audio);
    EXPECT_EQ(engine.GetSystem<Audio>(), &audio);
    EXPECT_TRUE(log.Errors().empty());

    Audio::Play(SoundId::Coin);
    Audio::Play(SoundId::Coin, 0.5f, 1.2f);
    Audio::Play(SoundId::Ding);
    Audio::Play(SoundId::Pop, 0.0f);  // silent: not handed over
    EXPECT_EQ(audio.playCount(SoundId::Coin), 2u);
    EXPECT_EQ(audio.playCount(SoundId::Ding), 1u);
    EXPECT_EQ(audio.playCount(SoundId::Pop), 0u);
    EXPECT_EQ(audio.playCount(SoundId::Gem), 0u);
    EXPECT_EQ(audio.droppedCount(), 0u);

    audio.SetMasterVolume(2);
    EXPECT_EQ(audio.masterVolume(), 1.0f);
    audio.SetMasterVolume(0.3f);
    EXPECT_EQ(audio.masterVolume(), 0.3f);
    audio.SetMuted(true);
    EXPECT_TRUE(audio.muted());
    Audio::Play(SoundId::Click);
    EXPECT_EQ(audio.playCount(SoundId::Click), 1u) << "a muted play still plays, unheard";
  }
  EXPECT_EQ(Audio::Get(), nullptr);
  EXPECT_EQ(engine.GetSystem<Audio>(), nullptr);
  Audio::Play(SoundId::Gem);  // no Audio: nothing happens
}

// A browser page opens its output and makes its sounds on the game thread: nothing before the
// first frame is on screen, the device at the second (with the volume and mute the game set
// before it), then one effect a frame and the music a piece a frame; a play of an effect not
// made yet makes it there and then, so no play is lost to the making.
TEST(Audio, MakingPerFrameLeavesTheFirstFrameAloneAndLosesNoPlay) {
  Engine engine;
  Audio audio(engine, SoundMaking::PerFrame, AudioOpening::SecondFrame);
  audio.SetMasterVolume(0.4f);
  audio.SetMuted(true);
  EXPECT_FALSE(audio.deviceOpen()) << "not before the first frame";
  audio.OnLateFrame(1 / 60.0f);
  EXPECT_FALSE(audio.deviceOpen()) << "the first frame waits for nothing";
  EXPECT_EQ(audio.soundsMade(), 0);
  audio.OnLateFrame(1 / 60.0f);
  ASSERT_TRUE(audio.deviceOpen()) << "SDL_AUDIODRIVER=dummy";
  EXPECT_EQ(audio.masterVolume(), 0.4f);
  EXPECT_TRUE(audio.muted());
  EXPECT_EQ(audio.soundsMade(), 0);
  audio.OnLateFrame(1 / 60.0f);
  EXPECT_EQ(audio.soundsMade(), 1) << "one effect a frame";
  EXPECT_FALSE(audio.musicMade());
  Audio::Play(SoundId::Click);
  EXPECT_EQ(audio.playCount(SoundId::Click), 1u) << "made for its play";
  EXPECT_EQ(audio.soundsMade(), 2);
  int frames = 3;
  while (!audio.musicMade() && frames < 100) {
    audio.OnLateFrame(1 / 60.0f);
    ++frames;
  }
  EXPECT_EQ(audio.soundsMade(), kSoundCount);
  EXPECT_EQ(frames, 3 + (kSoundCount - 2) + 10) << "the rest of the effects, then ten pieces of music";
  Audio::Play(SoundId::Gem);
  EXPECT_EQ(audio.playCount(SoundId::Gem), 1u);
  EXPECT_EQ(audio.droppedCount(), 0u);
}

TEST(Audio, MakingOnThreadsLeavesTheFramesAlone) {
  Engine engine;
  Audio audio(engine, SoundMaking::Threads);
  ASSERT_TRUE(audio.deviceOpen());
  for (int i = 0; i < 20; ++i) audio.OnLateFrame(1 / 60.0f);
  EXPECT_EQ(audio.soundsMade(), 0) << "the threads make them, not the frames";
  Audio::Play(SoundId::Coin);
  EXPECT_EQ(audio.playCount(SoundId::Coin), 1u);
}

// When the device opens, by the opening chosen: frames before it leave it shut, plays before
// it are not counted, and a second Open changes nothing.
TEST(Audio, OpensWhenItsOpeningSays) {
  struct Case {
    AudioOpening opening;
    int openAfterFrames;  // -1: only when asked
  };
  const Case cases[] = {{AudioOpening::AtOnce, 0}, {AudioOpening::SecondFrame, 2}, {AudioOpening::OnRequest, -1}};
  for (const Case& c : cases) {
    for (SoundMaking making : {SoundMaking::Threads, SoundMaking::PerFrame}) {
      SCOPED_TRACE(testing::Message() << "opening " << int(c.opening) << ", making " << int(making));
      Engine engine;
      LogCapture log;
      Audio audio(engine, making, c.opening);
      for (int frame = 0; frame < 5; ++frame) {
        const bool due = c.openAfterFrames >= 0 && frame >= c.openAfterFrames;
        EXPECT_EQ(audio.deviceOpen(), due) << "after " << frame << " frames";
        Audio::Play(SoundId::Coin);
        EXPECT_EQ(audio.playCount(SoundId::Coin) > 0, due || audio.deviceOpen());
        audio.OnLateFrame(1 / 60.0f);
      }
      audio.Open();
      ASSERT_TRUE(audio.deviceOpen()) << "SDL_AUDIODRIVER=dummy";
      const int rate = audio.sampleRate();
      audio.Open();
      EXPECT_EQ(audio.sampleRate(), rate);
      int opened = 0;
      for (const auto& line : log.Lines()) opened += line.text.find(" output at ") != std::string::npos;
      EXPECT_EQ(opened, 1) << "one device, however often asked";
    }
  }
}

TEST(Audio, WithoutADeviceStaysSilentAndSaysSoOnce) {
  const std::string driver = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Engine engine;
  {
    LogCapture log;
    Audio audio(engine);
    EXPECT_FALSE(audio.deviceOpen());
    EXPECT_EQ(audio.sampleRate(), 0);
    EXPECT_TRUE(log.Errors().empty()) << "no sound is no fault of the game's";
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("the game plays silent"), std::string::npos) << log.Lines()[0].text;
    Audio::Play(SoundId::Coin);
    EXPECT_EQ(audio.playCount(SoundId::Coin), 0u);
    audio.SetMuted(true);
    EXPECT_TRUE(audio.muted());
  }
  if (driver.empty()) unsetenv("SDL_AUDIODRIVER");
  else setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
}

}  // namespace
}  // namespace hx::test
