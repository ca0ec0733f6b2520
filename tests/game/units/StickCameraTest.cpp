// The floating stick (pointer handling, the knob, the keyboard stand-in), the walk it
// drives, and the camera that follows the courier.
#include <gtest/gtest.h>

#include "game/units/CameraController.h"
#include "tests/game/units/UnitsFixture.h"

namespace hexpress::test {
namespace {

// Follows steering from the finger to the camera. The stick tests script a touch, run a frame and
// then hand the stick a pointer event, and read the knob and the two outputs; keys go through the
// script alone. The walk tests skip that and write the outputs directly, so they check only what
// one physics step makes of them. The camera tests use no stick at all: they move the courier and
// look at the camera after one step.
class Stick : public ::testing::Test {
 protected:
  void SetUp() override {
    f.Load();
    f.Frame();
  }
  // Touch 0 is at `at` from the next frame on; a pointer event with `delta` follows.
  void Touch(hx::Vec2 at, hx::Vec2 delta, bool press = false, int pointer = 0) {
    // The touch is queued for the frame about to run, so the input already holds the new position
    // when the event is delivered by hand.
    if (press) f.script().Down(f.script().frame(), 0, at);
    else f.script().Move(f.script().frame(), 0, at);
    f.Frame();
    hx::PointerEventData e;
    // Only the event carries this id. The scripted touch is always number 0, even when a second
    // finger is meant.
    e.pointerId = pointer;
    e.position = at;
    e.delta = delta;
    if (press) stick().OnPointerPressed(e);
    else stick().OnPointerDragged(e);
  }
  Joystick& stick() { return *f.s().stick; }
  // Measured from the centre of the base, so zero means that the knob is at rest.
  hx::Vec2 Knob() { return hx::Vec2(stick().dot->transform().localPosition()); }

  UnitsFixture f;
};

TEST_F(Stick, PressWithoutMovementShowsNothing) {
  EXPECT_FALSE(stick().circle->activeSelf());
  Touch({300, 400}, {0, 0}, true);
  EXPECT_FALSE(stick().IsTouched);
  EXPECT_FALSE(stick().circle->activeSelf());
}

TEST_F(Stick, BaseAppearsWhereTheFingerFirstMovesAndTheKnobGivesTheDirection) {
  Touch({300, 400}, {0, 0}, true);
  // The base is put where the finger is at this first drag, 305 and not the pressed 300, so the
  // outputs start at zero.
  Touch({305, 400}, {5, 0});
  EXPECT_TRUE(stick().IsTouched);
  EXPECT_TRUE(stick().circle->activeSelf());
  EXPECT_EQ(stick().circle->transform().position(), hx::Vec3(305, 400, 0));
  EXPECT_EQ(stick().Horizontal, 0);
  EXPECT_EQ(stick().Vertical, 0);

  // The finger is (60, 80) from the base, exactly 100 long and so just within the radius. The
  // outputs are the knob times 0.02: 1.2 and 1.6.
  Touch({365, 480}, {60, 80});
  EXPECT_EQ(Knob(), hx::Vec2(60, 80));
  EXPECT_NEAR(stick().Horizontal, 1.2f, 1e-5);
  EXPECT_NEAR(stick().Vertical, 1.6f, 1e-5);

  // The offset from the base is (300, 0), cut to (100, 0), which gives the largest output, 2.
  Touch({605, 400}, {240, -80});  // beyond the radius: held at 100 along the same line
  EXPECT_NEAR(Knob().x, 100, 1e-3);
  EXPECT_NEAR(Knob().y, 0, 1e-3);
  EXPECT_NEAR(stick().Horizontal, 2, 1e-4);
}

TEST_F(Stick, OnlyTheFirstFingerSteersAndReleaseKeepsTheLastOutputs) {
  Touch({300, 400}, {0, 0}, true);
  Touch({305, 400}, {5, 0});
  Touch({305, 470}, {0, 70});
  Touch({200, 200}, {10, 10}, false, 1);  // a second finger's drag
  // 70 * 0.02 from the first finger. Had the other finger's drag counted, the knob would have left
  // this place.
  EXPECT_NEAR(stick().Vertical, 1.4f, 1e-5);
  hx::PointerEventData up;
  stick().OnPointerReleased(up);
  EXPECT_FALSE(stick().IsTouched);
  EXPECT_FALSE(stick().circle->activeSelf());
  // Released outputs are stale, so whoever reads them has to look at IsTouched first, as the
  // Released walk below does.
  EXPECT_NEAR(stick().Vertical, 1.4f, 1e-5);
}

struct KeyCase {
  const char* name;
  std::vector<hx::KeyCode> keys;
  hx::Vec2 direction;
};

class StickKeys : public Stick, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(StickKeys, KeysPushTheStickAllTheWay) {
  const KeyCase& c = GetParam();
  for (hx::KeyCode k : c.keys) f.script().KeyDown(f.script().frame(), k);
  f.Frame();
  EXPECT_TRUE(stick().IsTouched);
  const hx::Vec2 out{stick().Horizontal, stick().Vertical};
  // Full deflection whatever the number of keys: two keys at once give the same length as one,
  // only along the diagonal.
  EXPECT_NEAR(glm::length(out), stick().maxRadius * stick().speedKoef, 1e-4);
  EXPECT_NEAR(out.x / glm::length(out), c.direction.x, 1e-4);
  EXPECT_NEAR(out.y / glm::length(out), c.direction.y, 1e-4);
  for (hx::KeyCode k : c.keys) f.script().KeyUp(f.script().frame(), k);
  f.Frame();
  EXPECT_FALSE(stick().IsTouched);
}

// One over the square root of two, since the expected directions have length 1.
const float kDiag = 0.70710678f;
INSTANTIATE_TEST_SUITE_P(
    Cases, StickKeys,
    ::testing::Values(KeyCase{"Up", {hx::KeyCode::UpArrow}, {0, 1}}, KeyCase{"W", {hx::KeyCode::W}, {0, 1}},
                      KeyCase{"Left", {hx::KeyCode::LeftArrow}, {-1, 0}}, KeyCase{"D", {hx::KeyCode::D}, {1, 0}},
                      KeyCase{"S", {hx::KeyCode::S}, {0, -1}},
                      KeyCase{"DownRight", {hx::KeyCode::DownArrow, hx::KeyCode::RightArrow}, {kDiag, -kDiag}}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(Stick, FingerWinsOverTheKeys) {
  Touch({300, 400}, {0, 0}, true);
  Touch({305, 400}, {5, 0});
  // A full push down. The up key alone would make Vertical positive, so the sign shows which of
  // the two was used.
  Touch({305, 300}, {0, -100});
  f.script().KeyDown(f.script().frame(), hx::KeyCode::UpArrow);
  f.Frame();
  EXPECT_LT(stick().Vertical, 0);
}

struct WalkCase {
  const char* name;
  bool touched;
  hx::Vec2 stickOut;
  float heading;  // world yaw of the body node, [0, 360)
  hx::Vec3 step;  // displacement per physics step
};

// The parameter interface alone is added, because Stick already brings the Test base.
class Walk : public Stick, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(Walk, OnePhysicsStep) {
  const WalkCase& c = GetParam();
  // Written straight into the stick, with no touch or key scripted, so a row can hold outputs such
  // as the gentle 0.05.
  stick().IsTouched = c.touched;
  stick().Horizontal = c.stickOut.x;
  stick().Vertical = c.stickOut.y;
  std::vector<bool> walks;
  f.s().movement->ON_PLAYER_WALK.Add([&](bool w) { walks.push_back(w); });
  hx::Transform& courier = f.s().courier->transform();
  const hx::Vec3 before = courier.position();
  // 0.02 s is exactly one physics step, so the listener must have been called once.
  f.Frame(0.02f);
  const hx::Vec3 moved = courier.position() - before;
  EXPECT_NEAR(moved.x, c.step.x, 1e-5);
  EXPECT_NEAR(moved.z, c.step.z, 1e-5);
  EXPECT_EQ(moved.y, 0);
  // The event is raised when the stick is released too, with false. Centre reports true although
  // the courier doesn't move: the touch counts, not the distance.
  EXPECT_EQ(walks, std::vector<bool>{c.touched});
  // Yaw runs from +z toward +x, so right is 90 and left is 270 rather than -90.
  EXPECT_NEAR(f.s().courier->GetBody()->eulerAngles().y, c.heading, 1e-3);
}

// The courier walks 5 units a second: 0.1 a step of 0.02 s, however far the stick is pushed.
INSTANTIATE_TEST_SUITE_P(Cases, Walk,
                         ::testing::Values(WalkCase{"Up", true, {0, 1}, 0, {0, 0, 0.1f}},
                                           WalkCase{"UpGently", true, {0, 0.05f}, 0, {0, 0, 0.1f}},
                                           WalkCase{"Right", true, {2, 0}, 90, {0.1f, 0, 0}},
                                           WalkCase{"Left", true, {-1, 0}, 270, {-0.1f, 0, 0}},
                                           WalkCase{"Down", true, {0, -1}, 180, {0, 0, -0.1f}},
                                           WalkCase{"Centre", true, {0, 0}, 0, {0, 0, 0}},
                                           // Released: no walk, and the body keeps the facing of a
                                           // first skin, toward the camera.
                                           WalkCase{"Released", false, {1, 0}, 180, {0, 0, 0}}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(Stick, WalkingAnimationFollowsTheStickEachStepButOnlyChangesOnce) {
  hx::LogCapture log;
  stick().IsTouched = true;
  stick().Vertical = 1;
  // Five physics steps report walking five times, yet the animation may log a single change; the
  // same goes for the release.
  f.Frames(5, 0.02f);
  stick().IsTouched = false;
  f.Frames(5, 0.02f);
  EXPECT_EQ(Lines(log, "anim Courier walking"),
            (std::vector<std::string>{"anim Courier walking on", "anim Courier walking off"}));
}

// The expected place is courierTo plus the offset (0, 10, -8), blended from the starting place by
// lerp and then limited to radius.
struct CameraCase {
  const char* name;
  float lerp, radius;
  hx::Vec3 courierTo;
  hx::Vec3 expected;  // camera after one physics step
};

class Camera : public ::testing::TestWithParam<CameraCase> {};

TEST_P(Camera, FollowStep) {
  const CameraCase& c = GetParam();
  UnitsFixture f;
  f.options.courierAt = {1, 0, 2};
  f.Load();
  hx::GameObject* cam = f.engine().scene().CreateObject("Camera");
  cam->transform().SetPosition({0, 10, -8});  // authored as the offset from the courier
  auto* follow = cam->AddComponent<CameraController>();
  follow->player = &f.s().courier->gameObject();
  follow->lerpFactor = c.lerp;
  follow->Radius = c.radius;
  f.Frame(0.001f);  // first frame, no physics step: placed at its offset from the courier
  EXPECT_EQ(cam->transform().position(), hx::Vec3(1, 10, -6));
  // Stored as courier minus camera, (1, 0, 2) - (1, 10, -6), so it has the opposite sign to the
  // authored offset.
  EXPECT_EQ(follow->difference, hx::Vec3(0, -10, 8));
  f.s().courier->transform().SetPosition(c.courierTo);
  // One physics step applies the factor once, as it stands: a factor of 0.5 covers half the way in
  // this step, not half per second.
  f.Frame(0.02f);
  const hx::Vec3 at = cam->transform().position();
  EXPECT_NEAR(at.x, c.expected.x, 1e-3);
  EXPECT_NEAR(at.y, c.expected.y, 1e-3);
  EXPECT_NEAR(at.z, c.expected.z, 1e-3);
}

// HalfWay aims at (5, 10, -2) and stops midway from (1, 10, -6), at (3, 10, -4). HeldWithinRadius
// aims at (40, 10, 0), 41.231 from the origin, and is scaled back to length 20. The radius of 50
// in the other rows is never reached, and a factor below zero acts like zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, Camera,
    ::testing::Values(CameraCase{"FullFollow", 1, 50, {5, 0, 5}, {5, 10, -3}},
                      CameraCase{"HalfWay", 0.5f, 50, {5, 0, 6}, {3, 10, -4}},
                      CameraCase{"NeverMoves", 0, 50, {5, 0, 5}, {1, 10, -6}},
                      CameraCase{"BelowZeroNeverMoves", -1, 50, {5, 0, 5}, {1, 10, -6}},
                      // Beyond the radius the camera is held on the sphere around the origin.
                      CameraCase{"HeldWithinRadius", 1, 20, {40, 0, 8}, {40 * 20 / 41.231f, 10 * 20 / 41.231f, 0}}),
    [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace hexpress::test
