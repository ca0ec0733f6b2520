// Button feedback through real frames: the pulse on enable, the press shrink and release
// spring with the default timings and eases, the interactability rules, a press cutting a
// pulse short, a component removed while its pulse runs, and real pointer presses routed by
// the UI system to a button that carries the feedback, in either component order.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Draw2D.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/ButtonAnimation.h"

namespace hexpress {
namespace {

constexpr float kDt = 0.025f;
using Samples = std::vector<float>;

class ButtonFeedback : public ::testing::Test {
 protected:
  // An element with a rectangle, optionally a button, then the feedback component.
  ButtonAnimation* Make(bool withRect, bool withButton, bool interactable = true) {
    object = engine.scene().CreateObject("Element");
    if (withRect) object->AddComponent<hx::RectTransform>();
    if (withButton) {
      button = object->AddComponent<hx::Button>();
      button->interactable = interactable;
    }
    return object->AddComponent<ButtonAnimation>();
  }
  void SetDependsOnInteractability(ButtonAnimation* a, bool value) {
    *static_cast<bool*>(hx::TypeInfoOf<ButtonAnimation>().FindField("_depensOnInteactability")->address(a)) = value;
  }
  float Scale() const { return object->transform().localScale().x; }
  Samples Run(int frames) {
    Samples out;
    for (int i = 0; i < frames; ++i) {
      engine.Frame(kDt);
      out.push_back(Scale());
    }
    return out;
  }
  void Settle() { Run(12); }

  hx::Engine engine;
  hx::Tweens tweens{engine};
  hx::GameObject* object = nullptr;
  hx::Button* button = nullptr;
};

void ExpectSamples(const Samples& actual, const Samples& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4) << "frame " << i + 1;
}

// InOutQuad to 1.2 over 0.1 s, then back to 1 over 0.1 s with OutBack, overshoot 1 (it dips
// just below 1 before settling).
const Samples kPulse = {1.025f, 1.1f, 1.175f, 1.2f, 1.05625f, 1.0f, 0.99375f, 1.0f, 1.0f};

TEST_F(ButtonFeedback, PulsesWhenEnabled) {
  Make(true, true);
  EXPECT_EQ(Scale(), 1.0f);
  ExpectSamples(Run(9), kPulse);
  object->SetActive(false);
  object->SetActive(true);
  ExpectSamples(Run(9), kPulse);
}

TEST_F(ButtonFeedback, PressShrinksAndReleaseSpringsBack) {
  ButtonAnimation* a = Make(true, true);
  Settle();
  a->OnPointerPressed({});
  ExpectSamples(Run(3), {0.95f, 0.9f, 0.9f});  // InOutQuad over 0.05 s
  a->OnPointerReleased({});
  // OutBack with overshoot 1 over 0.15 s: past 1 after the middle, then back.
  ExpectSamples(Run(7), {0.9537037f, 0.9851852f, 1.0f, 1.0037037f, 1.0018519f, 1.0f, 1.0f});
}

struct GuardCase {
  const char* name;
  bool withButton;
  bool interactable;
  bool depends;
  bool animates;
};

class Interactability : public ButtonFeedback, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(Interactability, PressAndReleaseFollowTheRulesPulsesAlwaysPlay) {
  const GuardCase& c = GetParam();
  ButtonAnimation* a = Make(true, c.withButton, c.interactable);
  SetDependsOnInteractability(a, c.depends);
  Settle();
  EXPECT_EQ(a->_isButtonIntaractable(), c.animates);
  a->OnPointerPressed({});
  Run(3);
  EXPECT_NEAR(Scale(), c.animates ? 0.9f : 1.0f, 1e-5);
  a->OnPointerReleased({});
  Settle();
  EXPECT_NEAR(Scale(), 1.0f, 1e-5);
  a->PlayPulsAnimation();
  ExpectSamples(Run(9), kPulse);
}

INSTANTIATE_TEST_SUITE_P(Cases, Interactability,
                         ::testing::Values(GuardCase{"InteractableButton", true, true, true, true},
                                           GuardCase{"DisabledButton", true, false, true, false},
                                           GuardCase{"DisabledButtonIgnoresTheSwitch", true, false, false, false},
                                           GuardCase{"NoButtonDepends", false, true, true, false},
                                           GuardCase{"NoButtonIndependent", false, true, false, true}),
                         [](const ::testing::TestParamInfo<GuardCase>& tc) { return std::string(tc.param.name); });

TEST_F(ButtonFeedback, AButtonAddedLaterIsFound) {
  ButtonAnimation* a = Make(true, false);
  EXPECT_FALSE(a->_isButtonIntaractable());
  object->AddComponent<hx::Button>();
  EXPECT_TRUE(a->_isButtonIntaractable());
}

TEST_F(ButtonFeedback, WithoutARectangleNothingMoves) {
  ButtonAnimation* a = Make(false, true);
  a->OnPointerPressed({});
  a->PlayPulsAnimation();
  Run(5);
  EXPECT_EQ(Scale(), 1.0f);
  EXPECT_FALSE(tweens.IsTweening(object->transform()));
}

TEST_F(ButtonFeedback, APressCutsAPulseShort) {
  ButtonAnimation* a = Make(true, true);
  Run(2);  // half-way up the pulse, at 1.1
  a->OnPointerPressed({});
  ExpectSamples(Run(3), {1.0f, 0.9f, 0.9f});  // from 1.1 toward 0.9, no second half
}

TEST_F(ButtonFeedback, RemovedMidPulseLeavesTheObjectAlone) {
  ButtonAnimation* a = Make(true, true);
  Run(2);
  engine.scene().Destroy(a);
  Run(12);
  // The first half finishes on the transform; the second half belonged to the component.
  EXPECT_NEAR(Scale(), 1.2f, 1e-5);
}

// ---- Through the UI system ----

class RoutedPresses : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    ui.SetScreenSize({1080, 1920});
    hx::GameObject* canvas = engine.scene().CreateObject("Canvas");
    canvas->AddComponent<hx::Canvas>();
    object = engine.scene().CreateObject("Shop button", &canvas->transform());
    auto* rect = object->AddComponent<hx::RectTransform>();
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->sizeDelta = {200, 200};
    rect->SetAnchoredPosition({540, 960});
    object->AddComponent<hx::Image>();
    const bool animationFirst = GetParam();
    if (animationFirst) object->AddComponent<ButtonAnimation>();
    button = object->AddComponent<hx::Button>();
    if (!animationFirst) object->AddComponent<ButtonAnimation>();
    button->onClick.Add([this] { ++clicks; });
    for (int i = 0; i < 12; ++i) Frame();  // the enable pulse is over
  }
  void TearDown() override { hx::Draw2D::Clear(); }
  void Frame() {
    engine.Frame(kDt);
    hx::Draw2D::Clear();
  }
  float Scale() const { return object->transform().localScale().x; }
  void Feed(hx::UiPointerEvent::Type type, hx::Vec2 at) { ui.Feed({type, 0, at}); }

  hx::Engine engine;
  hx::Tweens tweens{engine};
  hx::UiSystem ui{engine};
  hx::GameObject* object = nullptr;
  hx::Button* button = nullptr;
  int clicks = 0;
};

TEST_P(RoutedPresses, ShrinksOnPressSpringsOnReleaseAndStillClicks) {
  Feed(hx::UiPointerEvent::Type::Pressed, {540, 960});
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_NEAR(Scale(), 0.9f, 1e-5);
  Feed(hx::UiPointerEvent::Type::Released, {545, 962});
  EXPECT_EQ(clicks, 1);
  for (int i = 0; i < 8; ++i) Frame();
  EXPECT_NEAR(Scale(), 1.0f, 1e-5);
}

TEST_P(RoutedPresses, ANonInteractableButtonNeitherShrinksNorClicks) {
  button->interactable = false;
  Feed(hx::UiPointerEvent::Type::Pressed, {540, 960});
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_NEAR(Scale(), 1.0f, 1e-5);
  Feed(hx::UiPointerEvent::Type::Released, {540, 960});
  EXPECT_EQ(clicks, 0);
}

INSTANTIATE_TEST_SUITE_P(Orders, RoutedPresses, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& tc) {
                           return std::string(tc.param ? "AnimationFirst" : "ButtonFirst");
                         });

}  // namespace
}  // namespace hexpress
