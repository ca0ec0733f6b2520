// Clicks on 3D objects: a scripted pointer pressed and released over boxes with colliders,
// seen through a real camera and the physics world's ray casts. Each case is a press point,
// a release point and which object (if any) must get OnMouseUpAsButton.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/ColliderClicks.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace hx {
namespace {

// Counts clicks and names the object in a shared log.
class ClickCounter : public Component {
  HX_TYPE(ClickCounter, Component)

 public:
  void OnMouseUpAsButton() override {
    ++clicks;
    if (log) *log += gameObject().name() + " ";
  }
  int clicks = 0;
  std::string* log = nullptr;
};

struct ClickCase {
  const char* name;
  const char* press;    // object to press over, or "sky"
  const char* release;  // object to release over, or "sky"
  bool cancel;          // the touch is cancelled instead of released
  bool overUi;          // the UI claims the press
  const char* clicked;  // the log of clicks
};

void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class ClickScene : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(1080, 1920);
    GameObject* cam = engine.scene().CreateObject("Camera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->isMain = true;
    Box("left", {-2, 0, 0});
    Box("right", {2, 0, 0});
    input.SetSource(&script);
  }
  void TearDown() override {
    Input::SetPointerOverUiQuery(nullptr);
    Input::SetTapThroughUiQuery(nullptr);
  }
  void Box(const char* name, Vec3 at) {
    GameObject* o = engine.scene().CreateObject(name);
    o->transform().SetPosition(at);
    o->AddComponent<BoxCollider>();
    o->AddComponent<ClickCounter>()->log = &log;
  }
  Vec2 Where(const char* what) {
    if (std::string(what) == "sky") return {540, 1900};
    return Vec2(Camera::main()->WorldToScreenPoint(engine.scene().Find(what)->transform().position()));
  }
  Engine engine;
  PhysicsWorld physics{engine};
  InputSystem input;
  ColliderClicks clicks{engine};
  ScriptedInput script;
  std::string log;
};

class Clicks : public ClickScene, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(Clicks, ReleaseOverThePressedObjectClicksIt) {
  const ClickCase& c = GetParam();
  engine.AddSystem(&input);
  engine.Frame(0.02f);  // one physics step places the colliders
  if (c.overUi) Input::SetPointerOverUiQuery([](Vec2) { return true; });
  const int f = script.frame();
  script.Down(f, 0, Where(c.press)).Move(f + 1, 0, Where(c.release));
  if (c.cancel) script.Cancel(f + 2, 0);
  else script.Up(f + 2, 0, Where(c.release));
  for (int i = 0; i < 4; ++i) engine.Frame(0.02f);
  EXPECT_EQ(log, c.clicked);
  engine.RemoveSystem(&input);
}

INSTANTIATE_TEST_SUITE_P(
    Input, Clicks,
    ::testing::Values(ClickCase{"press and release on one box", "left", "left", false, false, "left "},
                      ClickCase{"released over another box", "left", "right", false, false, ""},
                      ClickCase{"pressed on the sky, released on a box", "sky", "right", false, false, ""},
                      ClickCase{"pressed on a box, released on the sky", "right", "sky", false, false, ""},
                      ClickCase{"a cancelled touch", "left", "left", true, false, ""},
                      ClickCase{"the UI took the press", "left", "left", false, true, ""}),
    [](const ::testing::TestParamInfo<ClickCase>& p) { return "Case" + std::to_string(p.index); });

TEST_F(ClickScene, OnlyEnabledComponentsOfTheHitObjectHearIt) {
  engine.AddSystem(&input);
  GameObject* left = engine.scene().Find("left");
  auto* second = left->AddComponent<ClickCounter>();
  auto* off = left->AddComponent<ClickCounter>();
  off->SetEnabled(false);
  engine.Frame(0.02f);
  const int f = script.frame();
  script.Down(f, 0, Where("left")).Up(f, 0, Where("left"));  // a quick tap inside one frame
  for (int i = 0; i < 3; ++i) engine.Frame(0.02f);
  EXPECT_EQ(left->GetComponent<ClickCounter>()->clicks, 1);
  EXPECT_EQ(second->clicks, 1);
  EXPECT_EQ(off->clicks, 0);
  EXPECT_EQ(engine.scene().Find("right")->GetComponent<ClickCounter>()->clicks, 0);
  engine.RemoveSystem(&input);
}

// The steering stick's area lies over the whole city and lets taps through: a press on it
// that stays a tap clicks the object below; one that wanders past the slop is a drag (even
// when it comes back) and clicks nothing. A second finger taps while the first one drags.
struct TapCase {
  const char* name;
  float wander;         // pixels the finger moves away mid-press, then back
  bool throughUi;       // the element under the press lets taps through
  const char* clicked;  // the log of clicks
};

void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

class TapsThroughUi : public ClickScene, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapsThroughUi, OnlyATapReachesTheObjectBelow) {
  const TapCase& c = GetParam();
  engine.AddSystem(&input);
  engine.Frame(0.02f);
  Input::SetPointerOverUiQuery([](Vec2) { return true; });
  const bool through = c.throughUi;
  Input::SetTapThroughUiQuery([through](Vec2) { return through; });
  const Vec2 at = Where("left");
  const int f = script.frame();
  script.Down(f, 0, at).Move(f + 1, 0, at + Vec2(c.wander, 0)).Move(f + 2, 0, at).Up(f + 3, 0, at);
  for (int i = 0; i < 5; ++i) engine.Frame(0.02f);
  EXPECT_EQ(log, c.clicked);
  engine.RemoveSystem(&input);
}

INSTANTIATE_TEST_SUITE_P(Input, TapsThroughUi,
                         ::testing::Values(TapCase{"a still tap", 0, true, "left "},
                                           TapCase{"a jittery tap", 8, true, "left "},
                                           TapCase{"a drag that came back", 40, true, ""},
                                           TapCase{"an element that keeps its taps", 0, false, ""}),
                         [](const ::testing::TestParamInfo<TapCase>& p) { return "Case" + std::to_string(p.index); });

TEST_F(ClickScene, ASecondFingerTapsWhileTheFirstDrags) {
  engine.AddSystem(&input);
  engine.Frame(0.02f);
  Input::SetPointerOverUiQuery([](Vec2) { return true; });
  Input::SetTapThroughUiQuery([](Vec2) { return true; });
  const int f = script.frame();
  const Vec2 steer = Where("sky");
  script.Down(f, 0, steer).Move(f + 1, 0, steer + Vec2(100, 0)).Move(f + 3, 0, steer + Vec2(200, 0));
  script.Down(f + 1, 1, Where("right")).Up(f + 2, 1, Where("right"));
  script.Up(f + 4, 0, Where("left"));  // the steering finger ends over a box: it was a drag
  for (int i = 0; i < 6; ++i) engine.Frame(0.02f);
  EXPECT_EQ(log, "right ");
  engine.RemoveSystem(&input);
}

}  // namespace
}  // namespace hx
