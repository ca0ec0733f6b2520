// Keyframed clips, the state machine and the clip player, on a small rig built in code: a
// root with a "Body" child and a "Body/Board" grandchild. The clips and the controller are
// records read from scene data, as the game's are.
#include <gtest/gtest.h>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/animation/RegisterAnimationTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"

namespace hx {
namespace {

// Ride: the body bobs 0 -> 1 -> 0 in y over 2 s. Trick: the board turns 0 -> 90 degrees
// about y over 1 s and the body rises to 2, without looping. Spin: the root's scale.
constexpr const char* kClips = R"({"records": [
  {"type": "AnimationClip", "name": "Ride", "length": 2, "loop": true, "tracks": [
    {"node": "Body", "position": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [0, 1, 0]}, {"t": 2, "v": [0, 0, 0]}]}]},
  {"type": "AnimationClip", "name": "Trick", "length": 1, "loop": false, "tracks": [
    {"node": "Body/Board", "rotation": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [0, 90, 0]}]},
    {"node": "Body", "position": [{"t": 0, "v": [0, 2, 0]}]}]},
  {"type": "AnimationClip", "name": "Grow", "length": 4, "loop": true, "tracks": [
    {"node": "", "scale": [{"t": 0, "v": [1, 1, 1]}, {"t": 4, "v": [3, 3, 3]}]}]},
  {"type": "AnimationClip", "name": "Broken", "length": 1, "tracks": [
    {"node": "Nope", "position": [{"t": 0, "v": [5, 5, 5]}]},
    {"node": "Body", "position": [{"t": 0, "v": [0, 7, 0]}]}]}
]})";

constexpr const char* kController = R"({"type": "AnimatorController", "defaultState": "Ride",
  "parameters": [{"name": "speed", "type": "Float", "defaultFloat": 1},
                 {"name": "trickA", "type": "Bool"}, {"name": "trickB", "type": "Bool"}],
  "states": [{"name": "Ride", "clip": "records/clips.json#Ride", "speedParameter": "speed"},
             {"name": "TrickA", "clip": "records/clips.json#Trick"},
             {"name": "TrickB", "clip": "records/clips.json#Trick", "speed": 2}],
  "transitions": [
    {"from": "Ride", "to": "TrickA", "duration": 0.5, "conditions": [{"parameter": "trickA", "mode": "If"}]},
    {"from": "Ride", "to": "TrickB", "duration": 0, "conditions": [{"parameter": "trickB", "mode": "If"}]},
    {"from": "TrickA", "to": "Ride", "duration": 0, "conditions": [{"parameter": "trickA", "mode": "IfNot"}]},
    {"from": "TrickB", "to": "Ride", "duration": 0}]
})";

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAnimationTypes();
    db.content().AddFile("records/clips.json", kClips);
    db.content().AddFile("records/skater.json", kController);
    root = engine.scene().CreateObject("Skater");
    body = &engine.scene().CreateObject("Body", &root->transform())->transform();
    board = &engine.scene().CreateObject("Board", body)->transform();
    body->SetLocalPosition({0, 0.5f, 0});
  }
  Animator* MakeAnimator() {
    auto* a = root->AddComponent<Animator>();
    a->controller = db.Get<AnimatorController>("records/skater.json");
    a->Awake();  // rebinds now that the controller is set
    return a;
  }
  float BoardYaw() const { return math::ToEuler(board->localRotation()).y; }

  AssetDatabase db{"/nonexistent"};
  Engine engine;
  GameObject* root = nullptr;
  Transform* body = nullptr;
  Transform* board = nullptr;
};

TEST_F(AnimatorTest, ClipSampledAtChosenTimes) {
  const AnimationClip* ride = db.Get<AnimationClip>("records/clips.json#Ride");
  const AnimationClip* trick = db.Get<AnimationClip>("records/clips.json#Trick");
  ASSERT_TRUE(ride && trick);
  struct Case {
    const AnimationClip* clip;
    float seconds;
    float expectY;
  };
  const Case cases[] = {
      {ride, 0, 0},       {ride, 0.5f, 0.5f}, {ride, 1, 1}, {ride, 1.5f, 0.5f}, {ride, 2.5f, 0.5f} /* wrapped */,
      {ride, -0.5f, 0.5f} /* wrapped back */};
  for (const Case& c : cases) {
    const Vec3 v = AnimationClip::SampleKeys(c.clip->tracks[0].position, c.clip->LocalTime(c.seconds), Vec3(9));
    EXPECT_NEAR(v.y, c.expectY, 1e-5f) << c.seconds;
  }
  // A clip that does not loop holds its end; a rotation key list turns as a rotation.
  EXPECT_FLOAT_EQ(trick->LocalTime(3), 1);
  const Quat half = AnimationClip::SampleRotation(trick->tracks[0].rotation, 0.5f, Quat(1, 0, 0, 0));
  EXPECT_NEAR(math::ToEuler(half).y, 45, 1e-3f);
  // No keys: the fallback.
  EXPECT_EQ(AnimationClip::SampleKeys({}, 1, Vec3(9)), Vec3(9));
}

TEST_F(AnimatorTest, ParameterChangesPickTheClipAndBlend) {
  Animator* a = MakeAnimator();
  EXPECT_EQ(a->currentStateName(), "Ride");
  a->Advance(0.5f);
  EXPECT_NEAR(body->localPosition().y, 0.5f, 1e-5f);  // riding: halfway up the bob
  EXPECT_NEAR(BoardYaw(), 0, 1e-3f);

  a->SetBool("trickA", true);
  a->Advance(0.25f);  // half of the 0.5 s cross-fade from Ride (at 0.75 s) to TrickA (at 0.25 s)
  EXPECT_EQ(a->currentStateName(), "TrickA");
  EXPECT_TRUE(a->IsInTransition());
  EXPECT_NEAR(body->localPosition().y, 0.5f * 0.75f + 0.5f * 2, 1e-4f);
  EXPECT_NEAR(BoardYaw(), 0.5f * 22.5f, 1e-2f);  // half of the trick's 22.5 degrees, from rest
  a->Advance(0.25f);
  EXPECT_FALSE(a->IsInTransition());
  EXPECT_NEAR(body->localPosition().y, 2, 1e-5f);
  EXPECT_NEAR(BoardYaw(), 45, 1e-2f);

  a->SetBool("trickA", false);
  a->Advance(0.5f);  // no cross-fade back: the ride from its start, half a second in
  EXPECT_EQ(a->currentStateName(), "Ride");
  EXPECT_NEAR(body->localPosition().y, 0.5f, 1e-5f);
  EXPECT_NEAR(BoardYaw(), 0, 1e-3f);  // the board goes back to its rest pose
}

TEST_F(AnimatorTest, SpeedParameterAndEndOfClipTransitions) {
  Animator* a = MakeAnimator();
  a->SetFloat("speed", 2);
  a->Advance(0.25f);
  EXPECT_NEAR(body->localPosition().y, 0.5f, 1e-5f);  // twice as fast
  EXPECT_FLOAT_EQ(a->GetFloat("speed"), 2);

  a->SetBool("trickB", true);
  a->Advance(0.25f);  // TrickB plays at rate 2: halfway
  EXPECT_EQ(a->currentStateName(), "TrickB");
  EXPECT_NEAR(BoardYaw(), 45, 1e-2f);
  a->SetBool("trickB", false);
  a->Advance(0.25f);  // reaches its end
  EXPECT_EQ(a->currentStateName(), "TrickB");
  a->Advance(0.01f);  // a transition without conditions leaves once the clip has played through
  EXPECT_EQ(a->currentStateName(), "Ride");
}

TEST_F(AnimatorTest, PlayAtANormalisedTime) {
  Animator* a = MakeAnimator();
  a->Play("Ride", 0, 0.25f);
  EXPECT_NEAR(a->currentNormalizedTime(), 0.25f, 1e-6f);
  EXPECT_NEAR(body->localPosition().y, 0.5f, 1e-5f);
  LogCapture log;
  a->Play("Nope", 0, 0.5f);
  EXPECT_EQ(a->currentStateName(), "Ride");
  EXPECT_TRUE(log.Contains("Animator. Skater has no state \"Nope\""));
}

TEST_F(AnimatorTest, UnknownParametersAreReportedAndChangeNothing) {
  Animator* a = MakeAnimator();
  LogCapture log;
  a->SetBool("null", false);
  a->SetFloat("nope", 3);
  EXPECT_FALSE(a->HasParameter("null"));
  EXPECT_FALSE(a->GetBool("null"));
  EXPECT_EQ(log.Errors().size(), 2u);
  a->Advance(0.5f);
  EXPECT_EQ(a->currentStateName(), "Ride");
  // Set again every frame, as game code does: each unknown name was told once.
  for (int frame = 0; frame < 10; ++frame) {
    a->SetBool("null", true);
    a->SetFloat("nope", 1);
    a->Play("Nope");
  }
  EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Animator. Skater has no parameter \"null\"",
                                                    "Animator. Skater has no parameter \"nope\"",
                                                    "Animator. Skater has no state \"Nope\""}));
}

TEST_F(AnimatorTest, WithoutAControllerNothingMoves) {
  auto* a = root->AddComponent<Animator>();
  a->SetFloat("speed", 1);
  a->Advance(1);
  EXPECT_EQ(a->currentStateName(), "");
  EXPECT_EQ(body->localPosition(), Vec3(0, 0.5f, 0));
}

TEST_F(AnimatorTest, MissingNodesAreReportedOnceAndSkipped) {
  LogCapture log;
  auto* p = root->AddComponent<ClipPlayer>();
  p->clip = db.Get<AnimationClip>("records/clips.json#Broken");
  p->Awake();
  EXPECT_EQ(log.Errors().size(), 1u);
  p->Advance(0.1f);
  p->Advance(0.1f);
  EXPECT_EQ(log.Errors().size(), 1u);
  EXPECT_NEAR(body->localPosition().y, 7, 1e-5f);
}

TEST_F(AnimatorTest, ClipPlayerLoopsAndSetsItsNormalisedTime) {
  auto* p = root->AddComponent<ClipPlayer>();
  p->clip = db.Get<AnimationClip>("records/clips.json#Grow");
  p->Awake();
  EXPECT_TRUE(p->isPlaying());
  p->Advance(2);
  EXPECT_NEAR(root->transform().localScale().x, 2, 1e-5f);
  p->SetNormalizedTime(0.75f);
  EXPECT_NEAR(root->transform().localScale().x, 2.5f, 1e-5f);
  p->Advance(2);  // wraps past the end
  EXPECT_NEAR(root->transform().localScale().x, 1.5f, 1e-5f);
  EXPECT_NEAR(p->normalizedTime(), 1.25f, 1e-5f);
}

}  // namespace
}  // namespace hx
