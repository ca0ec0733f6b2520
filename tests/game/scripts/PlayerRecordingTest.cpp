// A real player's input recorded in a window and replayed headless: mouse events go onto
// SDL's own queue, so they come through the window, its SDL source and the input system
// exactly as a player's would. The recording holds them as script fractions of the window,
// and the headless replay walks the courier to the very same place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/app/App.h"
#include "engine/core/Api.h"
#include "engine/input/testing/SdlEvents.h"
#include "game/RegisterGameTypes.h"
#include "game/units/PlayerView.h"

namespace hexpress::test {
namespace {

namespace fs = std::filesystem;

hx::Vec3 CourierAt() { return hx::FindObjectOfType<PlayerView>()->transform().position(); }

struct PlayerRun {
  PlayerRun(const fs::path& dir, bool window) {
    hx::AppOptions& o = app.options();
    o.headless = !window;
    o.width = 180;
    o.height = 320;
    o.frames = window ? 1 << 30 : 0;  // a replay runs as long as its recording
    o.dataDir = (dir / (window ? "played" : "replayed")).string();
    o.contentDir = std::string(HX_SOURCE_DIR) + "/content";
    if (window) o.record = (dir / "player.rec").string();
    else o.replay = (dir / "player.rec").string();
    app.OnSetUp([] { RegisterGameTypes(); });
  }
  hx::App app;
};

TEST(PlayerRecording, MouseDragsInAWindowAreRecordedAndReplayHeadlessToTheSamePlace) {
  const fs::path dir = fs::temp_directory_path() / ("hexpress-player-rec-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  hx::Vec3 walkedTo{0};
  int frames = 0;
  {
    PlayerRun played(dir, true);
    ASSERT_TRUE(played.app.SetUp()) << "no offscreen window";
    for (int i = 0; i < 3; ++i, ++frames) ASSERT_TRUE(played.app.Tick());
    const hx::Vec3 start = CourierAt();
    // Press low on the screen, drag up and to the right, hold a while, let go.
    ASSERT_TRUE(hx::input_testing::PushMouseButton(true, 90, 224));
    for (int step = 1; step <= 10; ++step, ++frames) {
      ASSERT_TRUE(hx::input_testing::PushMouseMotion(90 + 3 * step, 224 - 4 * step));
      ASSERT_TRUE(played.app.Tick());
    }
    for (int i = 0; i < 20; ++i, ++frames) ASSERT_TRUE(played.app.Tick());
    ASSERT_TRUE(hx::input_testing::PushMouseButton(false, 120, 184));
    for (int i = 0; i < 10; ++i, ++frames) ASSERT_TRUE(played.app.Tick());
    walkedTo = CourierAt();
    EXPECT_GT(glm::distance(start, walkedTo), 0.5f);
    played.app.TearDown();
  }
  std::ifstream in(dir / "player.rec");
  std::stringstream text;
  text << in.rdbuf();
  // The press at window point (90, 224): the middle of that pixel, as fractions of 180x320.
  EXPECT_NE(text.str().find("\ndown 0 0.502777777777778 0.7015625\n"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("\nup 0 0.669444444444444 0.5765625\n"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("\nscreen 180 320\n"), std::string::npos);

  {
    PlayerRun replayed(dir, false);
    ASSERT_TRUE(replayed.app.SetUp());
    int replayedFrames = 0;
    while (replayed.app.Tick()) ++replayedFrames;
    EXPECT_EQ(replayedFrames + 1, frames);  // the last Tick says the run is over
    EXPECT_EQ(CourierAt(), walkedTo);
    replayed.app.TearDown();
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace hexpress::test
