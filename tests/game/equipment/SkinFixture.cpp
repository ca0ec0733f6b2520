// The code-built skin and the comparison helpers.
#include "tests/game/equipment/SkinFixture.h"

#include <sstream>

#include "game/units/UnitSkinSettings.h"

namespace hexpress::test {

namespace {
// Formats a vector for failure messages. A stream prints six significant digits by default, so two
// vectors that differ slightly can look the same in the text.
std::string Str(hx::Vec3 v) {
  std::ostringstream s;
  s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return s.str();
}
}  // namespace

// Everything is built inside one batch, so that nodes, rest poses, the node table and animateHands
// are in place before the animation is enabled and takes its rest poses.
SkinFixture::SkinFixture(SkinOptions options) {
  hx::Scene& scene = engine.scene();
  size_t batch = scene.BeginBatch();
  root = scene.CreateObject("Skin");
  body = &scene.CreateObject("Body", &root->transform())->transform();
  bodyAnimation = &scene.CreateObject("BodyAnimation", body)->transform();
  bodyAnimation->SetLocalPosition(kBodyRest);
  bodyAnimation->SetLocalEulerAngles(kBodyRestAngles);
  if (options.hands) {
    rightHand = &scene.CreateObject("RightHand", bodyAnimation)->transform();
    leftHand = &scene.CreateObject("LeftHand", bodyAnimation)->transform();
    rightHand->SetLocalPosition({0.42f, 1, 0});
    leftHand->SetLocalPosition({-0.42f, 1, 0});
  }
  if (options.parcelNode) {
    parcel = &scene.CreateObject("ParcelNode", bodyAnimation)->transform();
    parcel->SetLocalPosition(kParcelRest);
  }
  // Nodes left out by the options are still null here, and the table is given those nulls: this is
  // how a skin with missing nodes is made.
  if (options.settings) {
    auto* settings = root->AddComponent<UnitSkinSettings>();
    settings->SetBodyNode(body);
    settings->SetBodyAnimationNode(bodyAnimation);
    settings->SetParcelNode(parcel);
    settings->SetRightHandNode(rightHand);
    settings->SetLeftHandNode(leftHand);
  }
  anim = root->AddComponent<UnitAnimation>();
  anim->animateHands = options.animateHands;
  scene.EndBatch(batch);
}

::testing::AssertionResult SameAngles(const hx::Transform& node, hx::Vec3 expectedDegrees) {
  // The angle between the two rotations is compared, so 340 and -20 degrees about one axis count
  // as equal. A NaN fails the test, since no comparison with it is true.
  const float off = hx::math::Angle(node.localRotation(), hx::math::FromEuler(expectedDegrees));
  if (off <= 0.01f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "angles " << Str(node.localEulerAngles()) << " are " << off
                                       << " degrees away from " << Str(expectedDegrees);
}

::testing::AssertionResult Near(hx::Vec3 actual, hx::Vec3 expected, float tolerance) {
  // The tolerance bounds the length of the whole difference, not each axis. A tolerance of 0
  // demands equal vectors, and a NaN fails.
  if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Str(actual) << " != " << Str(expected);
}

}  // namespace hexpress::test
