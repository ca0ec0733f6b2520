// Parameters, transitions and the pose of an animated object.
#include "engine/animation/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace hx {

namespace {
// currentStateName returns a reference, so its fallback must be an object that outlives the call.
const std::string kNoState;
}  // namespace

// Game code may set a parameter every frame: a name the controller lacks is told once.
void Animator::Report(const char* what, std::string_view name) {
  // `what` is compared as text, not by pointer. The list stores it as a view, so callers must pass
  // string literals or something that lives as long.
  for (const Told& t : reported_)
    if (t.what == what && t.name == name) return;
  reported_.push_back({what, std::string(name)});
  std::string line = "Animator. ";
  line += gameObject().name();
  line += " has no ";
  line += what;
  line += " \"";
  line += name;
  line += "\"";
  LogError(line);
}

void Animator::Awake() { Build(); }

// Resolves the controller's names to indices, so that playing needs few lookups. values_, clipOf_
// and links_ run parallel to the controller's parameters, states and transitions. It runs again
// when the controller pointer changes, not when the contents of the same controller do.
void Animator::Build() {
  // Must come first: FindState and FindParameter search built_, not controller.
  built_ = controller;
  reported_.clear();
  // Rest poses are taken anew as the clips are bound below, from the transforms as they stand
  // then.
  rig_.Reset(&transform());
  values_.clear();
  clipOf_.clear();
  links_.clear();
  state_ = -1;
  time_ = 0;
  blendFrom_ = -1;
  if (!controller) return;
  for (const AnimatorParameter& p : controller->parameters) values_.push_back(Value{p.defaultFloat, p.defaultBool});
  for (const AnimatorState& s : controller->states) clipOf_.push_back(rig_.Bind(s.clip));
  for (const AnimatorTransition& t : controller->transitions) {
    Link l;
    l.from = t.from.empty() ? -1 : FindState(t.from);
    l.to = FindState(t.to);
    if (l.to < 0 || (!t.from.empty() && l.from < 0)) {
      Report("state", l.to < 0 ? t.to : t.from);
      // A transition with an unknown state is switched off but still stored, since Advance uses
      // one index for links_ and the controller's transitions.
      l.to = -1;
    }
    for (const AnimatorCondition& c : t.conditions) {
      l.parameterOf.push_back(FindParameter(c.parameter));
      // The -1 stays in the list and makes Holds fail, so such a transition is never taken.
      if (l.parameterOf.back() < 0) Report("parameter", c.parameter);
    }
    links_.push_back(std::move(l));
  }
  if (controller->states.empty()) return;
  // An unknown default state falls back to the first one.
  const int first = controller->defaultState.empty() ? 0 : FindState(controller->defaultState);
  state_ = first < 0 ? 0 : first;
}

int Animator::FindParameter(std::string_view name) const {
  if (!built_) return -1;
  for (size_t i = 0; i < built_->parameters.size(); ++i)
    if (built_->parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

int Animator::FindState(std::string_view name) const {
  if (!built_) return -1;
  for (size_t i = 0; i < built_->states.size(); ++i)
    if (built_->states[i].name == name) return static_cast<int>(i);
  return -1;
}

void Animator::SetFloat(std::string_view name, float value) {
  // Each name-based entry point checks this first, so a call made before Awake or just after a
  // controller swap already sees the new parameters.
  if (built_ != controller) Build();
  const int i = FindParameter(name);
  if (i < 0) return Report("parameter", name);
  // The declared type is not checked. A float set on a bool parameter changes only `f`, which If
  // and IfNot do not read.
  values_[i].f = value;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (built_ != controller) Build();
  const int i = FindParameter(name);
  if (i < 0) return Report("parameter", name);
  values_[i].b = value;
}

float Animator::GetFloat(std::string_view name) {
  if (built_ != controller) Build();
  const int i = FindParameter(name);
  return i < 0 ? 0 : values_[i].f;
}

bool Animator::GetBool(std::string_view name) {
  if (built_ != controller) Build();
  const int i = FindParameter(name);
  return i >= 0 && values_[i].b;
}

bool Animator::HasParameter(std::string_view name) {
  if (built_ != controller) Build();
  return FindParameter(name) >= 0;
}

// Falls back to 1 for a state without a usable clip, which keeps the division in
// currentNormalizedTime valid and lets a transition without conditions leave such a state after
// one second.
float Animator::ClipLength(int state) const {
  const AnimationClip* clip = state >= 0 ? built_->states[state].clip : nullptr;
  return clip && clip->length > 0 ? clip->length : 1;
}

// Multiplies the state's speed, the animator's speed and the optional parameter: 2 * 0.5 * 3 plays
// at 3. An unknown speed parameter is left out of the product.
float Animator::Rate(int state) const {
  const AnimatorState& s = built_->states[state];
  float rate = s.speed * speed;
  if (!s.speedParameter.empty()) {
    const int p = FindParameter(s.speedParameter);
    if (p >= 0) rate *= values_[p].f;
  }
  return rate;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  if (built_ != controller) Build();
  const int s = FindState(state);
  if (layer != 0 || s < 0) return Report("state", state);
  state_ = s;
  // Half way into a 2 second clip is stored as 1 second.
  time_ = normalizedTime * ClipLength(s);
  blendFrom_ = -1;
  // Poses at once, so the nodes show the new state without waiting for the next Advance.
  Pose();
}

const std::string& Animator::currentStateName() {
  if (built_ != controller) Build();
  return state_ >= 0 ? built_->states[state_].name : kNoState;
}

float Animator::currentNormalizedTime() {
  if (built_ != controller) Build();
  return state_ >= 0 ? time_ / ClipLength(state_) : 0;
}

bool Animator::Holds(const Link& link, const AnimatorTransition& t) const {
  if (t.conditions.empty()) {
    // Leaves when the clip has played through once.
    return state_ >= 0 && time_ >= ClipLength(state_);
  }
  for (size_t i = 0; i < t.conditions.size(); ++i) {
    const int p = link.parameterOf[i];
    if (p < 0) return false;
    const AnimatorCondition& c = t.conditions[i];
    const Value& v = values_[p];
    switch (c.mode) {
      case AnimatorConditionMode::If:
        if (!v.b) return false;
        break;
      case AnimatorConditionMode::IfNot:
        if (v.b) return false;
        break;
      case AnimatorConditionMode::Greater:
        // The comparison is strict: a value equal to the threshold holds for neither Greater nor
        // Less.
        if (!(v.f > c.threshold)) return false;
        break;
      case AnimatorConditionMode::Less:
        if (!(v.f < c.threshold)) return false;
        break;
    }
  }
  return true;
}

void Animator::Enter(int state, float duration) {
  if (duration > 0) {
    // The old state and its time must be saved before they are overwritten below. Only a positive
    // duration starts a fade, so Pose never divides by zero.
    blendFrom_ = state_;
    blendFromTime_ = time_;
    blendElapsed_ = 0;
    blendDuration_ = duration;
  } else {
    blendFrom_ = -1;
  }
  state_ = state;
  time_ = 0;
}

void Animator::Advance(float dt) {
  if (built_ != controller) Build();
  if (state_ < 0) return;
  if (blendFrom_ < 0) {
    for (size_t i = 0; i < links_.size(); ++i) {
      const Link& l = links_[i];
      // Skips disabled links, links into the state already playing (so an any-state transition
      // does not restart its own target) and links that leave some other state.
      if (l.to < 0 || l.to == state_ || (l.from >= 0 && l.from != state_)) continue;
      if (!Holds(l, built_->transitions[i])) continue;
      Enter(l.to, built_->transitions[i].duration);
      // At most one transition is taken per call, and the earliest in the controller's list wins.
      break;
    }
  }
  // A state entered just above already gets this step's time. With a 0.25 second fade and dt =
  // 0.05 the first pose has weight 0.2.
  time_ += dt * Rate(state_);
  if (blendFrom_ >= 0) {
    // The state being left keeps playing at its own rate during the fade.
    blendFromTime_ += dt * Rate(blendFrom_);
    blendElapsed_ += dt;
    // Ending the fade before Pose gives the new state full weight in this same step.
    if (blendElapsed_ >= blendDuration_) blendFrom_ = -1;
  }
  Pose();
}

void Animator::Pose() {
  if (state_ < 0) return;
  const float weight = blendFrom_ >= 0 ? blendElapsed_ / blendDuration_ : 1;
  // A state without a clip has binding -1, which the rig samples as the rest pose.
  rig_.Evaluate(clipOf_[state_], time_, blendFrom_ >= 0 ? clipOf_[blendFrom_] : -1, blendFromTime_, weight);
}

void Animator::Update() { Advance(Time::DeltaTime()); }

}  // namespace hx
