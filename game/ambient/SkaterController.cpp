// A skater's ride, tricks and tap boost.
#include "game/ambient/SkaterController.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "game/ambient/WaypointStep.h"

namespace hexpress {

namespace {

// A number as plain decimal digits, at most six after the point and without trailing
// zeros ("1.4", not "1.4000001" or "1.4e+00"), without allocating.
void LogNumber(float value) {
  // Room for any finite float: the largest has 39 digits before the point, and sign, point, six
  // decimals and terminator bring it to 48.
  char text[64];
  // The browser's standard library has no to_chars with a precision: printf's is the same.
  const int written = std::snprintf(text, sizeof text, "%.6f", static_cast<double>(value));
  // snprintf returns the length the full text needs, or a negative value on failure, so the count
  // is capped to what the buffer holds and a failure logs an empty text.
  size_t n = written > 0 ? std::min(static_cast<size_t>(written), sizeof text - 1) : 0;
  while (n > 1 && text[n - 1] == '0') --n;
  // Stripping zeros stops at the point, so 2.000000 becomes "2." and then "2", while 10.000000
  // keeps the zero of its 10.
  if (n > 1 && text[n - 1] == '.') --n;
  hx::Log(std::string_view(text, n));
}

void LogTrick(const std::string& waypoint, const std::string& trick) {
  hx::Log(waypoint);
  char text[96] = "Current trick: ";
  const size_t head = 15;
  // The prefix fills 15 of the 96 bytes, so a trick name is cut after 81 characters; the view
  // carries its length and needs no terminator.
  const size_t n = std::min(trick.size(), sizeof text - head);
  trick.copy(text + head, n);
  hx::Log(std::string_view(text, head + n));
}

}  // namespace

// A route that is not found leaves routeScript null, and Update then does nothing. The animator
// must be looked up before SetAnimationSpeed, which drops the value when there is none.
void SkaterController::Start() {
  hx::GameObject* routeObject = gameObject().scene().Find(routeName);
  routeScript = routeObject ? routeObject->GetComponent<Route>() : nullptr;
  skaterAnimator = GetComponentInChildren<hx::Animator>();
  hostageRenderer = GetComponentInChildren<hx::MeshRenderer>();
  if (hostageRenderer) texture = hostageRenderer->texture;
  constexpr int kCount = static_cast<int>(std::size(kStartScales));
  // The list has one entry, so the scale is 0.6 here; the tap bounce starts from and returns to
  // this value.
  scaleStart = kStartScales[hx::Random::Range(0, kCount)];
  transform().SetLocalScale(hx::Vec3(scaleStart));
  SetAnimationSpeed(animationSpeed);
}

void SkaterController::SetAnimationSpeed(float _animationSpeed) {
  if (skaterAnimator) skaterAnimator->SetFloat("speed", _animationSpeed);
}

void SkaterController::SetAnimationBool(bool _boolState) {
  if (skaterAnimator) skaterAnimator->SetBool(trick, _boolState);
}

void SkaterController::Material(float _sat, float _val, const std::string& _texture) {
  if (!hostageRenderer) return;
  hostageRenderer->SetColor(hx::math::HsvToRgb(0, _sat, _val));
  hostageRenderer->texture = _texture;
}

void SkaterController::Update() {
  Route* route = routeScript.Get();
  if (!route || route->GetWaypointCount() == 0) return;
  // The index can come from scene data, so one outside the list starts the lap again at the first
  // waypoint.
  if (CurrentWayPointID < 0 || CurrentWayPointID >= route->GetWaypointCount()) CurrentWayPointID = 0;
  hx::Transform* waypoint = route->GetWaypoint(CurrentWayPointID);
  if (!waypoint) return;  // a waypoint destroyed under the route: stay put
  const float dt = hx::Time::DeltaTime();
  // With the default speeds, a frame of 0.02 s moves the skater up to 0.04 units and turns it 0.08
  // of the way.
  const bool reached =
      StepTowardsWaypoint(transform(), waypoint->position(), dt * transitionSpeedBase * transitionSpeed,
                          dt * rotationSpeedBase * rotationSpeed, reachDistance);
  if (reached) {
    const std::string& name = waypoint->gameObject().name();
    if (name == "trick") {
      if (tricks.empty()) {
        if (!noTricksTold_) hx::LogError("SkaterController. " + gameObject().name() + " Has No Tricks.");
        noTricksTold_ = true;
      } else {
        // The pick stays in the member, so that a later "skate" waypoint clears the same bool that
        // is set here.
        trick = tricks[static_cast<size_t>(hx::Random::Range(0, static_cast<int>(tricks.size())))];
      }
      SetAnimationBool(true);
      LogTrick(name, trick);
    } else if (name == "skate") {
      SetAnimationBool(false);
      LogTrick(name, trick);
    }
    // Waypoints with other names only steer the ride: they advance the index without touching the
    // animation.
    ++CurrentWayPointID;
  }
  if (CurrentWayPointID >= route->GetWaypointCount()) CurrentWayPointID = 0;
}

void SkaterController::OnMouseUpAsButton() {
  // A second boost started now would take the raised speeds for its starting values and bring the
  // skater back to those instead of its normal ones.
  if (isSpeeded) return;
  StartRoutine(CoroutineAnimateSpeed());
  StartRoutine(CoroutineAnimateScale());
  isSpeeded = true;
}

// Raises the three speeds together and returns them to the values they had at the tap. Update
// reads the travel and turn speeds from the members each frame, so changing them here is enough to
// alter the ride.
hx::Routine SkaterController::CoroutineAnimateSpeed() {
  const float startTransition = transitionSpeed;
  const float startRotation = rotationSpeed;
  const float startAnimation = animationSpeed;
  // Up to the goal values in a quarter second, hold, and back down over two seconds.
  struct Ramp {
    float seconds;
    float fromTransition, toTransition, fromRotation, toRotation, fromAnimation, toAnimation;
  };
  const Ramp ramps[2] = {{0.25f, startTransition, transitionGoalSpeed, startRotation, rotationGoalSpeed, startAnimation,
                          animationGoalSpeed},
                         {2.0f, transitionGoalSpeed, startTransition, rotationGoalSpeed, startRotation,
                          animationGoalSpeed, startAnimation}};
  for (int i = 0; i < 2; ++i) {
    // The hold comes only before the second ramp, so a whole boost lasts about 0.25 + 2 + 2 = 4.25
    // seconds.
    if (i == 1) co_await hx::WaitForSeconds(2);
    const Ramp& r = ramps[i];
    float elapsed = 0;
    while (elapsed <= r.seconds) {
      elapsed += hx::Time::DeltaTime();
      // Halfway through the first ramp, at 0.125 s, k is 0.5 and a travel speed going from 1 to 2
      // stands at 1.5.
      const float k = elapsed / r.seconds;
      transitionSpeed = hx::math::Lerp(r.fromTransition, r.toTransition, k);
      rotationSpeed = hx::math::Lerp(r.fromRotation, r.toRotation, k);
      animationSpeed = hx::math::Lerp(r.fromAnimation, r.toAnimation, k);
      // The animator keeps its own parameter, so the new value has to be handed over every frame.
      SetAnimationSpeed(animationSpeed);
      LogNumber(transitionSpeed);
      LogNumber(rotationSpeed);
      LogNumber(animationSpeed);
      co_await hx::NextFrame();
    }
  }
  // Taps count again only from here, long after the shorter size bounce has ended.
  isSpeeded = false;
}

// Grows the skater to 1.4 times its start scale and back, 0.08 s each way: 0.6 goes to 0.84 and
// returns.
hx::Routine SkaterController::CoroutineAnimateScale() {
  const hx::Vec3 s0(scaleStart);
  const hx::Vec3 s1 = s0 * 1.4f;
  constexpr float kRamp = 0.08f;
  float elapsed = 0;
  while (elapsed <= kRamp) {
    elapsed += hx::Time::DeltaTime();
    transform().SetLocalScale(hx::math::Lerp(s0, s1, elapsed / kRamp));
    co_await hx::NextFrame();
  }
  // Frames rarely end exactly on the ramp's length, so the peak is set outright before shrinking
  // starts.
  transform().SetLocalScale(s1);
  elapsed = 0;
  while (elapsed <= kRamp) {
    elapsed += hx::Time::DeltaTime();
    transform().SetLocalScale(hx::math::Lerp(s1, s0, elapsed / kRamp));
    co_await hx::NextFrame();
  }
  // Ends on the exact start scale, so repeated taps leave no drift in size.
  transform().SetLocalScale(s0);
}

}  // namespace hexpress
