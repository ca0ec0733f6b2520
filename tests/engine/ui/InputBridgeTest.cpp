// The UI system fed by the real input system: a scripted tap on a button clicks it in the
// frame the finger lifts, a drag reaches the element that captured it, and input's "over
// the UI" question is answered by the UI, so a tap on a button is not also a tap on the city.
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "tests/engine/ui/PointerRecorder.h"
#include "tests/engine/ui/UiTestUtil.h"

namespace hx::test {
namespace {

struct Rig {
  Engine engine;
  InputSystem input;
  ScriptedInput script;
  std::unique_ptr<UiSystem> ui;
  Rig() {
    engine.AddSystem(&input);  // input first: the UI reads this frame's events
    input.SetSource(&script);
    ui = std::make_unique<UiSystem>(engine);
    ui->SetScreenSize({1080, 1920});
    engine.scene().CreateObject("Canvas")->AddComponent<Canvas>();
  }
  ~Rig() {
    ui.reset();
    engine.RemoveSystem(&input);
  }
  Image* Panel(const std::string& name, Vec2 center, Vec2 size) {
    GameObject* go = engine.scene().CreateObject(name, &engine.scene().roots()[0]->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = Vec2(0);
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(center);
    return go->AddComponent<Image>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine.Frame(1.0f / 60);
      Draw2D::Clear();
    }
  }
};

TEST(InputBridge, ScriptedTapClicksTheButton) {
  Rig r;
  auto* button = r.Panel("Play", {300, 300}, {200, 100})->gameObject().AddComponent<Button>();
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });
  r.script.Down(1, 0, {300, 300}).Up(3, 0, {305, 300});
  r.Frames(3);
  EXPECT_EQ(clicks, 0) << "not before the finger lifts";
  EXPECT_TRUE(button->pressed());
  r.Frames(1);
  EXPECT_EQ(clicks, 1);
}

TEST(InputBridge, DragsReachTheCaptor) {
  Rig r;
  std::vector<std::string> journal;
  r.Panel("Knob", {300, 300}, {100, 100})->gameObject().AddComponent<PointerRecorder>()->journal = &journal;
  r.script.Down(0, 0, {300, 300}).Move(1, 0, {400, 320}).Move(2, 0, {700, 900}).Up(3, 0, {700, 900});
  r.Frames(4);
  EXPECT_EQ(journal, (std::vector<std::string>{"Knob.pressed", "Knob.dragged(100,20)", "Knob.dragged(300,580)",
                                               "Knob.released"}));
}

TEST(InputBridge, InputAsksTheUiWhetherAPointIsOverIt) {
  Rig r;
  r.Panel("Play", {300, 300}, {200, 100});
  EXPECT_TRUE(Input::PointerOverUi({300, 300}));
  EXPECT_FALSE(Input::PointerOverUi({800, 800}));
}

}  // namespace
}  // namespace hx::test
