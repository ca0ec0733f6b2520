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

class Clicks : public ::testing::TestWithParam<ClickCase> {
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
  void TearDown() override { Input::SetPointerOverUiQuery(nullptr); }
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

TEST_F(Clicks, OnlyEnabledComponentsOfTheHitObjectHearIt) {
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

}  // namespace
}  // namespace hx
