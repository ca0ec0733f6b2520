// A player's tap on a skater, as an input script plays it on the real game: the automatic
// player steers the courier with finger 0 on the stick, and "tap @SkaterA" (finger 1) lands
// on the skater through the stick's area, which covers the city. The skater's boost starts;
// the stick is still held and the courier still walks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Api.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/ambient/SkaterController.h"
#include "game/units/Joystick.h"
#include "game/units/PlayerMovement.h"
#include "game/units/PlayerView.h"
#include "tests/support/GameRun.h"

namespace hexpress::test {
namespace {

TEST(ScriptedAmbient, ATapOnASkaterStartsItsBoostWhileTheCourierIsSteered) {
  GameRun run({.seed = 4, .bot = true});
  ASSERT_TRUE(run.Frames(1));
  Joystick& stick = *hx::FindObjectOfType<PlayerView>()->GetComponent<PlayerMovement>()->joystick;
  std::vector<SkaterController*> skaters;
  hx::Engine::Get()->scene().FindObjectsOfType<SkaterController>(skaters);
  ASSERT_GE(skaters.size(), 2u);
  // Wait until the bot steers and a skater rides well inside the view.
  SkaterController* target = nullptr;
  run.RunUntil(
      [&] {
        target = nullptr;
        if (!stick.IsTouched) return false;
        const float w = static_cast<float>(hx::Screen::width()), h = static_cast<float>(hx::Screen::height());
        for (SkaterController* s : skaters) {
          const hx::Vec3 p = hx::Camera::main()->WorldToScreenPoint(s->transform().position());
          if (p.z > 0 && p.x > 0.25f * w && p.x < 0.75f * w && p.y > 0.3f * h && p.y < 0.7f * h) target = s;
        }
        return target != nullptr;
      },
      60 * 120);
  ASSERT_NE(target, nullptr) << "no skater came into view while the bot steered";
  ASSERT_FALSE(target->isSpeeded);
  hx::GameObject* courier = hx::Engine::Get()->scene().Find("Player");
  const hx::Vec3 before = courier->transform().position();

  hx::LogCapture log;
  ASSERT_TRUE(run.RunScript("tap @" + target->name() + "\n"));
  EXPECT_TRUE(target->isSpeeded) << target->name();
  EXPECT_TRUE(stick.IsTouched);  // finger 0 stayed on the stick
  EXPECT_TRUE(log.Errors().empty());
  for (SkaterController* s : skaters)
    if (s != target) {
      EXPECT_FALSE(s->isSpeeded) << s->name();
    }
  ASSERT_TRUE(run.Frames(30));
  EXPECT_GT(glm::length(courier->transform().position() - before), 0.5f) << "the courier stopped";
}

}  // namespace
}  // namespace hexpress::test
