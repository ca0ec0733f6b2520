// The tutorial note's hop and pulse: never below its start, never smaller than 1, one hop
// every quarter pi seconds, and a depth scale that leaves what sits under the note usable.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Api.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/ui/UITutorialNoteAnimation.h"
#include "tests/support/EngineRig.h"

namespace hexpress::test {
namespace {

// A note (with a child under it) alone in a scene of its own.
struct NoteScene {
  NoteScene() {
    rig.Load("note", [this](hx::Scene& scene) {
      note = scene.CreateObject("Note");
      note->transform().SetLocalPosition({100, 200, 0});
      anim = note->AddComponent<UITutorialNoteAnimation>();
      child = scene.CreateObject("Text", &note->transform());
      return true;
    });
  }
  void Frame() { rig.engine().Frame(1.0f / 60); }

  hx::test::EngineRig rig{"hexpress-note-test-"};
  hx::GameObject* note = nullptr;
  hx::GameObject* child = nullptr;
  UITutorialNoteAnimation* anim = nullptr;
};

TEST(NoteAnimation, HopsAboveItsStartAndSwellsInStepNeverBelow) {
  NoteScene n;
  hx::GameObject* go = n.note;
  UITutorialNoteAnimation* anim = n.anim;
  n.Frame();  // the first frame keeps the start
  EXPECT_EQ(anim->StartBodyPosition(), hx::Vec2(100, 200));
  float top = 0, topScale = 1;
  for (int i = 0; i < 120; ++i) {
    n.Frame();
    const hx::Vec3 p = go->transform().localPosition();
    const hx::Vec3 s = go->transform().localScale();
    const float t = 4 * anim->index;
    EXPECT_NEAR(p.y, 200 + std::abs(15 * std::sin(t)), 1e-3f);
    EXPECT_FLOAT_EQ(p.x, 100);
    EXPECT_GE(p.y, 200 - 1e-4f);
    EXPECT_GE(s.x, 1.0f);
    EXPECT_NEAR(s.x, 1 + std::abs(0.1f * std::sin(t)), 1e-5f);
    EXPECT_EQ(s.x, s.y);
    EXPECT_EQ(s.z, 1.0f);
    top = std::max(top, p.y - 200);
    topScale = std::max(topScale, s.x);
  }
  EXPECT_NEAR(top, 15, 0.1f);
  EXPECT_NEAR(topScale, 1.1f, 0.01f);
}

TEST(NoteAnimation, AChildUnderTheNoteCanStillBePlacedInTheWorld) {
  NoteScene n;
  hx::GameObject* text = n.child;
  for (int i = 0; i < 10; ++i) n.Frame();
  text->transform().SetPosition({300, 400, 0});
  const hx::Vec3 back = text->transform().position();
  EXPECT_NEAR(back.x, 300, 1e-3f);
  EXPECT_NEAR(back.y, 400, 1e-3f);
  EXPECT_FALSE(std::isnan(text->transform().localPosition().z));
}

}  // namespace
}  // namespace hexpress::test
