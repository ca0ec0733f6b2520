// Rigid bodies through real frames: falling, bouncing, tumbling and resting on a static
// ground; frozen axes and infinite drag against contacts and pushes; off-centre impulses;
// position writes by game code; each kind of request on a resting body; bodies made of
// child colliders; each setting written on a falling body.
#include <algorithm>
#include <cmath>
#include <limits>

#include "tests/engine/physics/PhysicsFixture.h"

namespace hx::test {
namespace {

// Gives 1 when the box lies flat on one of its faces, whichever it is and however it is turned
// about the vertical. The absolute value makes an axis pointing down count like one pointing up.
// Balanced on a corner, the result is lowest, about 0.577.
float VerticalAlignment(Quat q) {
  float best = 0;
  for (Vec3 axis : {math::kRight, math::kUp, math::kForward})
    best = std::max(best, std::abs(glm::dot(math::Rotate(q, axis), math::kUp)));
  return best;
}

TEST_F(PhysicsTest, DroppedBoxBouncesThenRestsOnTheGroundAndSleeps) {
  Ground();
  GameObject* box = Box("box", Vec3(0, 3.5f, 0));
  Rigidbody* rb = Body(box);
  float fastestUp = 0;
  // Frames are run one at a time because the bounce shows only in passing: the peak upward speed
  // has to be caught before the box settles.
  for (int i = 0; i < 400; ++i) {
    Run(1);
    fastestUp = std::max(fastestUp, rb->velocity().y);
  }
  EXPECT_GT(fastestUp, 0.3f) << "it should bounce a little on landing";
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.01f);
  EXPECT_TRUE(Near(box->transform().position(), Vec3(0, 0.5f, 0), 0.1f)) << "landing flat, it hardly slides";
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_LT(glm::length(rb->velocity()), 0.05f);
}

TEST_F(PhysicsTest, TiltedBoxTumblesOntoAFace) {
  Ground();
  GameObject* box = Box("box", Vec3(0, 2.5f, 0));
  box->transform().SetEulerAngles(Vec3(35, 10, 50));
  Rigidbody* rb = Body(box);
  // The start has to be clearly off a face, or the check after the run would pass without any
  // tumbling.
  ASSERT_LT(VerticalAlignment(box->transform().rotation()), 0.9f);
  RunSeconds(8);
  // 0.999 allows a tilt of about 2.6 degrees. Which face ends up on the ground is left open.
  EXPECT_GT(VerticalAlignment(box->transform().rotation()), 0.999f) << "it should come to rest flat on one face";
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f);
  EXPECT_TRUE(rb->IsSleeping());
}

TEST_F(PhysicsTest, SleepingBodyMovedByGameCodeFallsAgainFromThere) {
  Ground();
  GameObject* box = Box("box", Vec3(0, 0.6f, 0));
  Rigidbody* rb = Body(box);
  RunSeconds(4);
  // The body must be asleep before the move, so that waking can only come from the position write.
  ASSERT_TRUE(rb->IsSleeping());
  box->transform().SetPosition(Vec3(5, 4, -2));
  Run(1);
  EXPECT_FALSE(rb->IsSleeping());
  // A single step of falling is short, so a height still near 4 shows that the body took up the
  // written position and was not put back at its resting place.
  EXPECT_GT(box->transform().position().y, 3.9f);
  EXPECT_NEAR(box->transform().position().x, 5, 1e-4f);
  RunSeconds(5);
  EXPECT_TRUE(Near(box->transform().position(), Vec3(5, 0.5f, -2), 0.1f));
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.01f);
}

TEST_F(PhysicsTest, FrozenHeightHoldsUnderGravityLoadAndPushes) {
  Ground();
  GameObject* held = Box("held", Vec3(0, 1.5f, 0));
  Rigidbody* rb = Body(held);
  // Only x and z movement stay free. With rotation frozen as well, neither the load nor the push
  // can tip the box.
  rb->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
  Run(50);
  EXPECT_FLOAT_EQ(held->transform().position().y, 1.5f);

  GameObject* load = Box("load", Vec3(0, 4, 0));
  Body(load);
  RunSeconds(3);
  EXPECT_NEAR(held->transform().position().y, 1.5f, 1e-4f);
  // The held box has its top at 1.5 + 0.5 = 2, so the load's centre rests at 2.5.
  EXPECT_NEAR(load->transform().position().y, 2.5f, 0.03f) << "the load rests on the held box";

  // The push is aimed at the centre with a strong downward part: the frozen axis has to swallow
  // the -20 while the 3 along x still gets through.
  rb->AddImpulseAtPoint(Vec3(3, -20, 0), held->transform().position());
  Run(10);
  EXPECT_GT(held->transform().position().x, 0.3f) << "free axes still move";
  EXPECT_NEAR(held->transform().position().y, 1.5f, 1e-4f);
}

TEST_F(PhysicsTest, InfiniteDragHoldsStillWhilePositionWritesMoveIt) {
  Ground();
  GameObject* held = Box("held", Vec3(0, 2, 0));
  Rigidbody* rb = Body(held);
  rb->SetDrag(std::numeric_limits<float>::infinity());
  rb->SetAngularDrag(std::numeric_limits<float>::infinity());
  // Applied at a corner edge, this would both move and spin the box, so it tests the linear and
  // the angular drag together. The upward force after it would otherwise lift the box.
  rb->AddImpulseAtPoint(Vec3(5, 5, 5), Vec3(0.5f, 2.5f, 0));
  rb->AddForce(Vec3(0, 300, 0));
  Run(50);
  EXPECT_TRUE(Near(held->transform().position(), Vec3(0, 2, 0), 1e-5f));
  EXPECT_LT(math::Angle(held->transform().rotation(), math::Identity()), 1e-3f);

  // Drag acts on velocity, not on position writes, so the body must go to the new place and then
  // hold there against gravity.
  held->transform().SetPosition(Vec3(3, 2.5f, -1));
  Run(30);
  EXPECT_TRUE(Near(held->transform().position(), Vec3(3, 2.5f, -1), 1e-5f));

  auto* mover = held->AddComponent<Mover>();
  mover->velocity = Vec3(1, 0, 0);
  Run(25);
  // 25 frames of 0.02 s at a speed of 1 add 0.5 to x, taking it from 3 to 3.5.
  EXPECT_TRUE(Near(held->transform().position(), Vec3(3.5f, 2.5f, -1), 1e-4f));
  // The mover has to stop first, or the held box would slide away from under the load.
  mover->SetEnabled(false);

  GameObject* load = Box("load", Vec3(3.5f, 5, -1));
  Body(load);
  RunSeconds(3);
  // The landing load pushes through contacts, and infinite drag has to resist those as well. The
  // load then rests one unit higher, at 3.5.
  EXPECT_TRUE(Near(held->transform().position(), Vec3(3.5f, 2.5f, -1), 1e-4f));
  EXPECT_NEAR(load->transform().position().y, 3.5f, 0.03f);
}

struct ImpulseCase {
  const char* name;
  float mass;
  Vec3 offset;  // from the body's centre to where the impulse is applied
  Vec3 impulse;
};

class ImpulseTable : public PhysicsTest, public ::testing::WithParamInterface<ImpulseCase> {};

// A unit box has inertia m/6 about every axis, so the spin is 6 (r x J) / m.
TEST_P(ImpulseTable, LinearAndAngularVelocityFollowThePush) {
  const ImpulseCase& c = GetParam();
  GameObject* box = Box("box", Vec3(0, 5, 0));
  Rigidbody* rb = Body(box);
  // Without gravity and angular drag, the velocities read after the push come from the impulse
  // alone.
  rb->SetUseGravity(false);
  rb->SetAngularDrag(0);
  rb->SetMass(c.mass);
  Run(1);
  rb->AddImpulseAtPoint(c.impulse, box->transform().position() + c.offset);
  Run(1);
  // With mass 1, a push of (0, 0, 2) at (0.5, 0, 0) gives r x J = (0, -1, 0) and a spin of (0, -6,
  // 0). The heavy case gives (-1.5, 0, 1.5) times 6/4, which is (-2.25, 0, 2.25).
  const Vec3 spin = 6.0f * glm::cross(c.offset, c.impulse) / c.mass;
  EXPECT_TRUE(Near(rb->velocity(), c.impulse / c.mass, 1e-3f)) << c.name;
  // The tolerance is 2% of the spin but at least 0.02, so that the central push, with no spin, is
  // not held to an exact zero.
  EXPECT_TRUE(Near(rb->angularVelocity(), spin, 0.02f * std::max(1.0f, glm::length(spin)))) << c.name;
  Run(10);
  // By now 11 frames, 0.22 s, have turned the box. The slowest spin, about 3.2 rad/s, makes
  // roughly 40 degrees, and the fastest stays well under 180, so the shortest angle is the real
  // one.
  const float turned = math::Angle(box->transform().rotation(), math::Identity());
  if (glm::length(spin) > 0) EXPECT_GT(turned, 30.0f) << c.name;
  else EXPECT_LT(turned, 1e-3f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Impulses, ImpulseTable,
                         ::testing::Values(ImpulseCase{"central", 1, Vec3(0), Vec3(0, 0, 2)},
                                           ImpulseCase{"off centre along x", 1, Vec3(0.5f, 0, 0), Vec3(0, 0, 2)},
                                           ImpulseCase{"off centre along y", 1, Vec3(0, 0.5f, 0), Vec3(0, 0, 2)},
                                           ImpulseCase{"heavy, off centre", 4, Vec3(0.5f, 0, 0.5f), Vec3(0, 3, 0)}),
                         CaseName());

// Every kind of request on its own reaches a resting body at the next step: the step
// skips bodies that asked for nothing, so each request must say it was made.
struct RequestCase {
  const char* name;
  // Makes a single request, so that no other call can wake the body in its place.
  void (*ask)(Rigidbody&);
  Vec3 velocity, angularVelocity;  // after the step, to within a quarter (the ground's friction)
};

class RequestTable : public PhysicsTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(RequestTable, EachRequestAloneTakesEffectAtTheNextStep) {
  const RequestCase& c = GetParam();
  Ground();
  GameObject* box = Box("box", Vec3(0, 0.5f, 0));
  Rigidbody* rb = Body(box);
  rb->SetDrag(0);
  rb->SetAngularDrag(0);
  // Stops at the first frame in which the body sleeps, and the assertion after it fails if 400
  // frames were not enough.
  for (int i = 0; i < 400 && !rb->IsSleeping(); ++i) Run(1);
  ASSERT_TRUE(rb->IsSleeping());
  c.ask(*rb);
  Run(1);
  // For the plain wake-up case this is the telling check, since its expected velocities are zero,
  // as they were at rest.
  EXPECT_FALSE(rb->IsSleeping());
  EXPECT_TRUE(Near(rb->velocity(), c.velocity, 0.25f * std::max(1.0f, glm::length(c.velocity))));
  EXPECT_TRUE(Near(rb->angularVelocity(), c.angularVelocity, 0.25f * std::max(1.0f, glm::length(c.angularVelocity))));
}

// The rows agree with one another for a unit box of mass 1: a force of 100 over a 0.02 s step
// equals an impulse of 2, and a torque impulse of 0.5 on an inertia of 1/6 gives a spin of 3.
INSTANTIATE_TEST_SUITE_P(
    Requests, RequestTable,
    ::testing::Values(
        RequestCase{"velocity", [](Rigidbody& rb) { rb.SetVelocity(Vec3(2, 0, 0)); }, Vec3(2, 0, 0), Vec3(0)},
        RequestCase{"angular velocity", [](Rigidbody& rb) { rb.SetAngularVelocity(Vec3(0, 3, 0)); }, Vec3(0),
                    Vec3(0, 3, 0)},
        RequestCase{"impulse", [](Rigidbody& rb) { rb.AddForce(Vec3(0, 0, 2), ForceMode::Impulse); }, Vec3(0, 0, 2),
                    Vec3(0)},
        RequestCase{"force", [](Rigidbody& rb) { rb.AddForce(Vec3(0, 0, 100)); }, Vec3(0, 0, 2), Vec3(0)},
        RequestCase{"torque impulse", [](Rigidbody& rb) { rb.AddTorque(Vec3(0, 0.5f, 0), ForceMode::Impulse); },
                    Vec3(0), Vec3(0, 3, 0)},
        RequestCase{"wake up", [](Rigidbody& rb) { rb.WakeUp(); }, Vec3(0), Vec3(0)}),
    CaseName());

// Each setting written on a falling body, long after it joined the world, takes effect at
// the next step: the step reads a body's settings only when it was told they changed.
struct SettingCase {
  const char* name;
  void (*write)(Rigidbody&);
  bool stillFalls;  // its speed keeps growing
  bool stillMoves;  // its height keeps changing
};

class SettingTable : public PhysicsTest, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(SettingTable, AWrittenSettingTakesEffectAtTheNextStep) {
  const SettingCase& c = GetParam();
  // There is no ground, so nothing but the written setting can change the fall.
  GameObject* box = Box("box", Vec3(0, 50, 0));
  Rigidbody* rb = Body(box);
  rb->SetDrag(0);
  Run(10);
  ASSERT_LT(rb->velocity().y, -1.0f);
  c.write(*rb);
  Run(1);
  // The baseline is read after the step that takes up the setting, so the ten frames compared next
  // run entirely under it.
  const float v0 = rb->velocity().y, y0 = box->transform().position().y;
  Run(10);
  // With gravity off the speed stays at v0, yet at more than 1 unit per second the 0.2 s still
  // cover over 0.1 in height. That is why speed and height are checked separately.
  EXPECT_EQ(rb->velocity().y < v0 - 1.0f, c.stillFalls) << rb->velocity().y << " after " << v0;
  EXPECT_EQ(std::abs(box->transform().position().y - y0) > 0.1f, c.stillMoves);
}

// The row that turns gravity on again is the control: writing the value already in force must
// leave the fall as it was.
INSTANTIATE_TEST_SUITE_P(
    Settings, SettingTable,
    ::testing::Values(
        SettingCase{"gravity off", [](Rigidbody& rb) { rb.SetUseGravity(false); }, false, true},
        SettingCase{"gravity on again (no change)", [](Rigidbody& rb) { rb.SetUseGravity(true); }, true, true},
        SettingCase{"kinematic", [](Rigidbody& rb) { rb.SetIsKinematic(true); }, false, false},
        SettingCase{"infinite drag", [](Rigidbody& rb) { rb.SetDrag(std::numeric_limits<float>::infinity()); }, false,
                    false},
        SettingCase{"height frozen", [](Rigidbody& rb) { rb.SetConstraints(RigidbodyConstraints::FreezePositionY); },
                    false, false}),
    CaseName());

TEST_F(PhysicsTest, ChildCollidersMakeOneBodyWithTheirOffsets) {
  Ground();
  // The root has no collider of its own. Its body takes its shape from the two children, which
  // hang one unit below it on either side.
  GameObject* cart = scene().CreateObject("cart");
  cart->transform().SetPosition(Vec3(0, 4, 0));
  Rigidbody* rb = Body(cart);
  GameObject* left = Box("left", Vec3(0), Vec3(1), &cart->transform());
  GameObject* right = Box("right", Vec3(0), Vec3(1), &cart->transform());
  left->transform().SetLocalPosition(Vec3(-1, -1, 0));
  right->transform().SetLocalPosition(Vec3(1, -1, 0));
  right->transform().SetLocalScale(Vec3(1, 1, 2));  // a longer box on one side
  // A collider belongs to the body found on its parent, while one with no body above it, like the
  // ground, reports null.
  EXPECT_EQ(left->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
  EXPECT_EQ(scene().Find("ground")->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
  RunSeconds(6);
  // Both children stand on the ground, so the root rests one unit above their centres.
  EXPECT_NEAR(cart->transform().position().y, 1.5f, 0.03f);
  // The right box is scaled only along z, so both are one unit high and their centres rest at 0.5.
  // The cart must stay level although its two sides differ in size.
  EXPECT_NEAR(left->transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(right->transform().position().y, 0.5f, 0.03f);
  EXPECT_GT(VerticalAlignment(cart->transform().rotation()), 0.999f);
  EXPECT_TRUE(rb->IsSleeping());
}

}  // namespace
}  // namespace hx::test
