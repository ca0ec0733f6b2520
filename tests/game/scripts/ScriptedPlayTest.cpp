// Input scripts on the real game scene, through the program's app shell and the real input
// system: `tap @Name` clicks a button wherever the layout put it, a scripted drag on the
// stick walks the courier exactly as the same touches given as a timeline do, and names of
// scene objects are aimed through the main camera.
#include <gtest/gtest.h>

#include "engine/app/ScreenTargets.h"
#include "engine/core/Api.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/units/Joystick.h"
#include "game/units/PlayerMovement.h"
#include "game/units/PlayerView.h"
#include "game/units/SenderView.h"
#include "tests/support/GameRun.h"

namespace hexpress::test {
namespace {

// A button added to the HUD at run time, at a place no script could know in advance.
struct TestButton {
  explicit TestButton(hx::Vec2 anchor) {
    hx::GameObject* area = hx::Find("StickArea");
    EXPECT_NE(area, nullptr);
    hx::GameObject* go = hx::ActiveScene().CreateObject("Test button", area ? area->transform().parent() : nullptr);
    auto* rect = go->AddComponent<hx::RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->sizeDelta = {240, 120};
    go->AddComponent<hx::Image>();
    button = go->AddComponent<hx::Button>();
    button->onClick.Add([this] { ++clicks; });
  }
  hx::Button* button = nullptr;
  int clicks = 0;
};

// A 3D object that counts the clicks its collider gets.
class ClickCounter : public hx::Component {
  HX_TYPE(ClickCounter, hx::Component)

 public:
  int clicks = 0;
  void OnMouseUpAsButton() override { ++clicks; }
};

hx::Vec3 CourierAt() { return hx::FindObjectOfType<PlayerView>()->transform().position(); }

TEST(ScriptedPlay, TapAtANameClicksTheButtonWhereverItIs) {
  GameRun run;
  ASSERT_TRUE(run.Frames(3));
  TestButton b({0.8f, 0.3f});
  ASSERT_TRUE(run.Frames(1));  // laid out
  const hx::UiElementInfo* shown = run.FindUi("Test button");
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->interactable);

  hx::LogCapture log;
  ASSERT_TRUE(run.RunScript("tap @Test button\n"));
  EXPECT_EQ(b.clicks, 1);
  // A tap elsewhere on the screen is no click, and neither is one on a button that is off.
  ASSERT_TRUE(run.RunScript("tap 0.2 0.2\n"));
  EXPECT_EQ(b.clicks, 1);
  b.button->interactable = false;
  ASSERT_TRUE(run.RunScript("tap @Test button\n"));
  EXPECT_EQ(b.clicks, 1);
  EXPECT_FALSE(run.FindUi("Test button")->interactable);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});

  // Moved: the same line still finds it.
  b.button->interactable = true;
  b.button->GetComponent<hx::RectTransform>()->SetAnchors({0.2f, 0.7f}, {0.2f, 0.7f});
  ASSERT_TRUE(run.Frames(1));
  ASSERT_TRUE(run.RunScript("tap @Test button\n"));
  EXPECT_EQ(b.clicks, 2);

  // Gone: one error line, and the script plays on.
  hx::Destroy(&b.button->gameObject());
  ASSERT_TRUE(run.Frames(1));
  ASSERT_TRUE(run.RunScript("wait 2\ntap @Test button\ntap 0.5 0.5\n", 100, "taps.txt"));
  EXPECT_EQ(log.Errors(),
            std::vector<std::string>{
                "InputScript: taps.txt:2: no active UI element or scene object is called \"Test button\""});
}

TEST(ScriptedPlay, AScriptedDragOnTheStickWalksTheCourierAsTheSameTimelineDoes) {
  // Fractions of the 1080x1920 headless screen, from the top-left.
  auto walked = [](bool useScript) {
    GameRun run({.seed = 5});
    EXPECT_TRUE(run.Frames(5));
    const hx::Vec3 before = CourierAt();
    hx::ScriptedInput timeline;
    if (useScript) {
      run.Play("drag 0.5 0.6 0.5 0.45 12\n");
    } else {
      const float w = float(hx::Screen::width()), h = float(hx::Screen::height());
      const hx::Vec2 from{0.5f * w, 0.4f * h}, to{0.5f * w, 0.55f * h};
      timeline.Down(0, 0, from);
      for (int i = 1; i <= 12; ++i) timeline.Move(i, 0, from + (to - from) * (float(i) / 12));
      timeline.Up(13, 0, to);
      run.app().AddInputSource(&timeline);
    }
    EXPECT_TRUE(run.Frames(40));
    return CourierAt() - before;
  };
  const hx::Vec3 scripted = walked(true);
  const hx::Vec3 timed = walked(false);
  EXPECT_EQ(scripted, timed);
  // Up the screen is forward for the stick: the courier walked ahead while the finger was down.
  EXPECT_GT(scripted.z, 0.5f);
  EXPECT_NEAR(scripted.x, 0, 1e-4);
}

TEST(ScriptedPlay, WhileTheBotSteersAScriptAndTheBotsHandPressButtonsWithFingerOne) {
  GameRun run({.seed = 2, .bot = true});
  ASSERT_TRUE(run.Frames(1));
  Joystick& stick = *hx::FindObjectOfType<PlayerView>()->GetComponent<PlayerMovement>()->joystick;
  run.RunUntil([&] { return stick.IsTouched; }, 600);
  ASSERT_TRUE(stick.IsTouched) << "the bot should be steering by now";
  // The bot stops deciding, so its finger stays on the stick: a tap with finger 0 would lift it.
  run.botOn = false;
  TestButton b({0.5f, 0.9f});
  ASSERT_TRUE(run.Frames(1));

  hx::LogCapture log;
  ASSERT_TRUE(run.RunScript("tap @Test button\n"));
  EXPECT_EQ(b.clicks, 1);
  EXPECT_TRUE(stick.IsTouched);  // finger 0 never left the stick

  ASSERT_TRUE(BotHand::CanPress("Test button"));
  ASSERT_TRUE(run.bot().hand().Press("Test button"));
  EXPECT_FALSE(run.bot().hand().Press("Test button")) << "a tap is still going";
  ASSERT_TRUE(run.Frames(3));
  EXPECT_EQ(b.clicks, 2);
  EXPECT_TRUE(stick.IsTouched);
  EXPECT_EQ(run.bot().hand().pressed(), std::vector<std::string>{"Test button"});

  // Only what a player could press: not a button that takes no clicks, nor one not on show.
  b.button->interactable = false;
  EXPECT_FALSE(BotHand::CanPress("Test button"));
  EXPECT_FALSE(run.bot().hand().Press("Test button"));
  EXPECT_FALSE(run.bot().hand().Press("No such button"));
  ASSERT_TRUE(run.Frames(3));
  EXPECT_EQ(b.clicks, 2);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

TEST(ScriptedPlay, TapAtASceneObjectsNameClicksItsCollider) {
  GameRun run;
  ASSERT_TRUE(run.Frames(3));
  // A box beside the courier, where the camera looks: under the stick's area on screen.
  hx::GameObject* box = hx::ActiveScene().CreateObject("Clickable box");
  box->transform().SetPosition(CourierAt() + hx::Vec3(1.5f, 0.5f, 0));
  box->AddComponent<hx::BoxCollider>();
  auto* counter = box->AddComponent<ClickCounter>();
  ASSERT_TRUE(run.Frames(2));
  hx::LogCapture log;
  ASSERT_TRUE(run.RunScript("tap @Clickable box\n"));
  EXPECT_EQ(counter->clicks, 1);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

TEST(ScriptedPlay, SceneObjectsAreAimedThroughTheMainCamera) {
  GameRun run;
  ASSERT_TRUE(run.Frames(3));
  std::vector<SenderView*> senders;
  hx::FindObjectsOfType(senders);
  ASSERT_FALSE(senders.empty());
  hx::Camera* camera = hx::Camera::main();
  ASSERT_NE(camera, nullptr);
  int onScreen = 0;
  for (SenderView* s : senders) {
    const std::string& name = s->gameObject().name();
    if (hx::Find(name) != &s->gameObject()) continue;  // a namesake comes first
    hx::Vec2 at{0};
    std::string why;
    const hx::Vec3 p = camera->WorldToScreenPoint(s->transform().position());
    const bool visible =
        p.z > 0 && p.x >= 0 && p.y >= 0 && p.x <= float(hx::Screen::width()) && p.y <= float(hx::Screen::height());
    if (!hx::FindScreenTarget(name, at, why)) {
      EXPECT_EQ(why, "\"" + name + "\" is not on screen");
      continue;
    }
    ++onScreen;
    // The middle of its box: above its feet on screen, and close by.
    EXPECT_TRUE(visible) << name;
    EXPECT_LT(glm::distance(at, hx::Vec2(p)), 200.0f) << name;
  }
  EXPECT_GT(onScreen, 0);
  hx::Vec2 at{0};
  std::string why;
  EXPECT_FALSE(hx::FindScreenTarget("No such thing", at, why));
  EXPECT_EQ(why, "no active UI element or scene object is called \"No such thing\"");
}

}  // namespace
}  // namespace hexpress::test
