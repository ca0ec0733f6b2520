// The ambient life of the first city on the real game scene, headless: its content loads
// cleanly; skaters ride their route through trick and skate waypoints; the train and its
// cars run their loop and keep their spacing; the props move; nothing of it can stop the
// courier; and a skater tapped with a second finger, through the stick's area, while the
// first finger steers the courier, starts its boost.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/animation/ClipPlayer.h"
#include "engine/app/App.h"
#include "engine/core/Api.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/RegisterGameTypes.h"
#include "game/ambient/BuoyAnimation.h"
#include "game/ambient/FishAnimation.h"
#include "game/ambient/InfinityTrajectory.h"
#include "game/ambient/PulsAnimation.h"
#include "game/ambient/RandomAnimation.h"
#include "game/ambient/RotateAnimation.h"
#include "game/ambient/SkaterController.h"
#include "game/ambient/TrainController.h"
#include "game/ambient/TreeAnimation.h"
#include "game/units/PlayerView.h"

namespace hexpress::test {
namespace {

template <class T>
std::vector<T*> All() {
  std::vector<T*> out;
  if (hx::Engine* e = hx::Engine::Get()) e->scene().FindObjectsOfType<T>(out);
  return out;
}

class AmbientScene : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("hexpress-ambient-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    hx::AppOptions& o = app_.options();
    o.headless = true;
    o.frames = 1000000;
    o.seed = 5;
    o.seedSet = true;
    o.dataDir = dir_.string();
    o.contentDir = std::string(HX_SOURCE_DIR) + "/content";
    app_.OnSetUp([] { hexpress::RegisterGameTypes(); });
    app_.OnFrame([this] {
      if (hx::InputSystem* input = hx::InputSystem::Get(); input && input->source() != &script_)
        input->SetSource(&script_);
    });
    ASSERT_TRUE(app_.SetUp());
  }
  void TearDown() override {
    app_.TearDown();
    std::filesystem::remove_all(dir_);
  }
  void Run(int frames) {
    for (int i = 0; i < frames && app_.Tick(); ++i) {
    }
  }
  hx::GameObject* AmbientRoot() { return hx::Engine::Get()->scene().Find("Ambient"); }

  hx::LogCapture log_;  // before the scene loads, so its lines are seen
  std::filesystem::path dir_;
  hx::App app_;
  hx::ScriptedInput script_;
};

TEST_F(AmbientScene, LoadsCleanlyAndEveryKindOfLifeIsThere) {
  Run(120);
  for (const std::string& e : log_.Errors()) ADD_FAILURE() << "error line: " << e;
  ASSERT_NE(AmbientRoot(), nullptr);
  EXPECT_GE(All<SkaterController>().size(), 2u);
  EXPECT_GE(All<TrainController>().size(), 2u);  // an engine and at least one car
  EXPECT_FALSE(All<TreeAnimation>().empty());
  EXPECT_FALSE(All<FishAnimation>().empty());
  EXPECT_FALSE(All<BuoyAnimation>().empty());
  EXPECT_FALSE(All<PulsAnimation>().empty());
  EXPECT_FALSE(All<RotateAnimation>().empty());
  EXPECT_FALSE(All<RandomAnimation>().empty());
  EXPECT_FALSE(All<InfinityTrajectory>().empty());
  EXPECT_FALSE(All<hx::ClipPlayer>().empty());
  for (SkaterController* s : All<SkaterController>()) {
    ASSERT_NE(s->routeScript.Get(), nullptr) << s->name();
    EXPECT_NE(s->skaterAnimator.Get(), nullptr);
    int tricks = 0, skates = 0;
    for (const auto& w : s->routeScript->path_objs) {
      tricks += w->gameObject().name() == "trick";
      skates += w->gameObject().name() == "skate";
    }
    EXPECT_GT(tricks, 0);
    EXPECT_GT(skates, 0);
  }
}

TEST_F(AmbientScene, SkatersRideAndTrickAndTrainsKeepTheirSpacing) {
  Run(2);
  std::vector<hx::Vec3> start;
  for (SkaterController* s : All<SkaterController>()) start.push_back(s->transform().position());
  TreeAnimation* tree = All<TreeAnimation>().front();
  const hx::Quat treeBefore = tree->transform().localRotation();
  std::vector<TrainController*> trains = All<TrainController>();
  Run(60 * 25);
  const auto skaters = All<SkaterController>();
  for (size_t i = 0; i < skaters.size(); ++i)
    EXPECT_GT(glm::length(skaters[i]->transform().position() - start[i]), 1) << skaters[i]->name();
  EXPECT_TRUE(log_.Contains("Current trick: trickA") || log_.Contains("Current trick: trickB") ||
              log_.Contains("Current trick: trickC"));
  EXPECT_GT(hx::math::Angle(tree->transform().localRotation(), treeBefore), 0.01f);
  // Cars of one train on one route: each stays about one waypoint behind the one ahead.
  ASSERT_GE(trains.size(), 2u);
  for (size_t i = 0; i + 1 < trains.size(); ++i) {
    ASSERT_TRUE(trains[i]->placed());
    if (trains[i]->route.Get() != trains[i + 1]->route.Get()) continue;
    const float spacing =
        glm::length(trains[i]->route->GetWaypoint(1)->position() - trains[i]->route->GetWaypoint(0)->position());
    const float gap = glm::length(trains[i]->transform().position() - trains[i + 1]->transform().position());
    EXPECT_NEAR(gap, spacing, 0.6f) << trains[i]->name() << " and " << trains[i + 1]->name();
  }
}

TEST_F(AmbientScene, NothingOfItCanStopTheCourier) {
  Run(2);
  std::vector<hx::Collider*> colliders;
  hx::Engine::Get()->scene().FindObjectsOfType<hx::Collider>(colliders, true);
  int ambient = 0;
  for (hx::Collider* c : colliders) {
    if (!c->transform().IsChildOf(AmbientRoot()->transform())) continue;
    ++ambient;
    EXPECT_TRUE(c->isTrigger()) << c->name();
    EXPECT_EQ(c->attachedRigidbody(), nullptr) << c->name();
  }
  EXPECT_GE(ambient, 2);  // the skaters can be tapped
}

TEST_F(AmbientScene, TappingASkaterWithASecondFingerWhileSteeringStartsItsBoost) {
  hx::GameObject* courier = hx::Engine::Get()->scene().Find("Player");
  ASSERT_NE(courier, nullptr);
  const hx::Vec2 screen(static_cast<float>(hx::Screen::width()), static_cast<float>(hx::Screen::height()));
  // Where a skater shows on screen, when it is well inside the view (clear of the HUD).
  auto inView = [&](SkaterController* s, hx::Vec2* at) {
    const hx::Vec3 p = hx::Camera::main()->WorldToScreenPoint(s->transform().position() + hx::Vec3(0, 0.7f, 0));
    *at = hx::Vec2(p);
    return p.z > 0 && p.x > screen.x * 0.2f && p.x < screen.x * 0.8f && p.y > screen.y * 0.3f && p.y < screen.y * 0.75f;
  };
  SkaterController* target = nullptr;
  hx::Vec2 at{0, 0};
  for (int frame = 0; frame < 60 * 40 && !target; ++frame) {
    Run(1);
    for (SkaterController* s : All<SkaterController>())
      if (inView(s, &at)) target = s;
  }
  ASSERT_NE(target, nullptr) << "no skater came into view";
  ASSERT_FALSE(target->isSpeeded);
  const hx::Vec3 courierStart = courier->transform().position();

  // The first finger drags the stick down and holds it there.
  const hx::Vec2 stick{screen.x * 0.5f, screen.y * 0.2f};
  int f = script_.frame();
  script_.Down(f, 0, stick);
  for (int i = 1; i <= 6; ++i) script_.Move(f + i, 0, stick + hx::Vec2(0, -8.0f * static_cast<float>(i)));
  Run(8);
  // The second finger taps the skater where it is now.
  inView(target, &at);
  f = script_.frame();
  script_.Down(f, 1, at).Up(f + 1, 1, at);
  Run(3);
  EXPECT_TRUE(target->isSpeeded) << target->name();
  Run(30);
  EXPECT_GT(glm::length(courier->transform().position() - courierStart), 1) << "the courier was not steered";
  script_.Up(script_.frame(), 0, stick + hx::Vec2(0, -48));
  Run(2);
  // The steering finger's release was the end of a drag: it tapped nothing.
  int boosted = 0;
  for (SkaterController* s : All<SkaterController>()) boosted += s->isSpeeded;
  EXPECT_EQ(boosted, 1);
}

}  // namespace
}  // namespace hexpress::test
