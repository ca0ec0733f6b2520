// The app creates the audio system for a window only: a headless run never has one (and so
// never touches the platform's audio), a windowed run has one whose device opens once the
// first frame is on screen, and tearing the app down removes it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/App.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace hx::test {
namespace {

// The app with an empty scene: only its services matter here.
class AppAudio : public ::testing::TestWithParam<bool> {};

TEST_P(AppAudio, ExistsForAWindowOnly) {
  const bool headless = GetParam();
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("hexpress-audio-app-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "empty.json") << "{\"objects\": []}";
  LogCapture log;
  {
    App app;
    AppOptions& o = app.options();
    o.headless = headless;
    o.width = 108;
    o.height = 192;
    o.frames = 2;
    o.dataDir = dir.string();
    o.contentDir = dir.string();
    o.scene = "empty.json";
    ASSERT_TRUE(app.SetUp()) << "SDL_VIDEODRIVER=offscreen";
    ASSERT_NE(Engine::Get(), nullptr);
    Audio* audio = Engine::Get()->GetSystem<Audio>();
    EXPECT_EQ(Audio::Get(), audio);
    if (headless) {
      EXPECT_EQ(audio, nullptr);
    } else {
      ASSERT_NE(audio, nullptr);
      EXPECT_FALSE(audio->deviceOpen()) << "the window's first frame waits for no sound device";
    }
    ASSERT_TRUE(app.Tick());
    if (audio) {
      EXPECT_FALSE(audio->deviceOpen()) << "opened at the second frame";
    }
    while (app.Tick()) {
    }
    if (audio) {
      EXPECT_TRUE(audio->deviceOpen()) << "SDL_AUDIODRIVER=dummy";
    }
    app.TearDown();
    EXPECT_EQ(Audio::Get(), nullptr);
  }
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Runs, AppAudio, ::testing::Values(true, false),
                         [](const auto& run) { return run.param ? "Headless" : "Windowed"; });

}  // namespace
}  // namespace hx::test
