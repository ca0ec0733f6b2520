// Animator: plays an AnimatorController on its object. Game code sets the controller's
// named parameters; each frame the animator takes the first transition whose conditions
// hold (none while a cross-fade runs), advances the playing state's clip and writes the
// pose of the nodes its clips animate. States can also be started directly at a
// normalised time (0 the clip's start, 1 its end), without a cross-fade.
//
// Setting a parameter the controller does not have changes nothing and logs one error line
// (once per name, until the controller changes).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationRig.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"

namespace hx {

class Animator : public Component {
  HX_TYPE(Animator, Component)

 public:
  const AnimatorController* controller = nullptr;
  float speed = 1;  // multiplies every state's rate

  static void Describe(auto& d) {
    d.Field("controller", &Animator::controller);
    d.Field("speed", &Animator::speed);
  }

  void SetFloat(std::string_view name, float value);
  void SetBool(std::string_view name, bool value);
  // 0 / false for a parameter the controller does not have.
  float GetFloat(std::string_view name);
  bool GetBool(std::string_view name);
  bool HasParameter(std::string_view name);

  // Starts the named state at once at `normalizedTime`; only layer 0 exists. An unknown
  // state is reported and changes nothing.
  void Play(std::string_view state, int layer = 0, float normalizedTime = 0);
  // The playing state (the target of a running cross-fade); "" without a controller.
  const std::string& currentStateName();
  // Seconds played in the current state over its clip's length; past 1 once a loop wraps.
  float currentNormalizedTime();
  bool IsInTransition() const { return blendFrom_ >= 0; }

  // Picks transitions and poses the nodes for `dt` seconds (what Update does).
  void Advance(float dt);

  void Awake() override;
  void Update() override;

 private:
  struct Value {
    float f = 0;
    bool b = false;
  };
  struct Link {     // a transition with its names resolved
    int from = -1;  // -1: any state
    int to = -1;
    std::vector<int> parameterOf;  // per condition; -1: unknown
  };
  void Build();
  void Report(const char* what, std::string_view name);
  int FindParameter(std::string_view name) const;
  int FindState(std::string_view name) const;
  bool Holds(const Link& link, const AnimatorTransition& t) const;
  float Rate(int state) const;
  float ClipLength(int state) const;
  void Enter(int state, float duration);
  void Pose();

  const AnimatorController* built_ = nullptr;
  AnimationRig rig_;
  std::vector<Value> values_;
  std::vector<int> clipOf_;  // per state: its binding in the rig
  std::vector<Link> links_;
  struct Told {
    std::string_view what;  // "state" or "parameter"
    std::string name;
  };
  std::vector<Told> reported_;  // told since the controller was built
  int state_ = -1;
  float time_ = 0;      // seconds played in state_
  int blendFrom_ = -1;  // the state faded out of; -1: no cross-fade
  float blendFromTime_ = 0;
  float blendElapsed_ = 0;
  float blendDuration_ = 0;
};

}  // namespace hx
