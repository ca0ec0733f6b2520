// AnimatorController: the state machine of an animated object, as a record of scene data.
// Named float and bool parameters; states that each play one clip (at a speed that a float
// parameter may multiply); transitions between states, taken when all their conditions
// hold, that cross-fade over a duration. A transition from "" leaves any state; one with no
// conditions leaves its state when that state's clip has played to its end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Record.h"

namespace hx {

enum class AnimatorParameterType : int32_t { Float, Bool };
inline const EnumInfo& DescribeEnum(AnimatorParameterType*) {
  static const EnumInfo e{"AnimatorParameterType", {{"Float", 0}, {"Bool", 1}}};
  return e;
}

enum class AnimatorConditionMode : int32_t { If, IfNot, Greater, Less };
inline const EnumInfo& DescribeEnum(AnimatorConditionMode*) {
  static const EnumInfo e{"AnimatorConditionMode", {{"If", 0}, {"IfNot", 1}, {"Greater", 2}, {"Less", 3}}};
  return e;
}

struct AnimatorParameter {
  HX_MODEL(AnimatorParameter)
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  bool defaultBool = false;

  static void Describe(auto& d) {
    d.Field("name", &AnimatorParameter::name);
    d.Field("type", &AnimatorParameter::type);
    d.Field("defaultFloat", &AnimatorParameter::defaultFloat);
    d.Field("defaultBool", &AnimatorParameter::defaultBool);
  }
};

struct AnimatorCondition {
  HX_MODEL(AnimatorCondition)
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;  // If/IfNot for bools, Greater/Less for floats
  float threshold = 0;

  static void Describe(auto& d) {
    d.Field("parameter", &AnimatorCondition::parameter);
    d.Field("mode", &AnimatorCondition::mode);
    d.Field("threshold", &AnimatorCondition::threshold);
  }
};

struct AnimatorState {
  HX_MODEL(AnimatorState)
  std::string name;
  const AnimationClip* clip = nullptr;
  float speed = 1;             // playback rate
  std::string speedParameter;  // a float parameter that multiplies the rate; "" for none

  static void Describe(auto& d) {
    d.Field("name", &AnimatorState::name);
    d.Field("clip", &AnimatorState::clip);
    d.Field("speed", &AnimatorState::speed);
    d.Field("speedParameter", &AnimatorState::speedParameter);
  }
};

struct AnimatorTransition {
  HX_MODEL(AnimatorTransition)
  std::string from;  // a state's name; "" for any state
  std::string to;
  std::vector<AnimatorCondition> conditions;
  float duration = 0.25f;  // cross-fade seconds

  static void Describe(auto& d) {
    d.Field("from", &AnimatorTransition::from);
    d.Field("to", &AnimatorTransition::to);
    d.Field("conditions", &AnimatorTransition::conditions);
    d.Field("duration", &AnimatorTransition::duration);
  }
};

class AnimatorController : public Record {
  HX_TYPE(AnimatorController, Record)

 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;  // tried in this order
  std::string defaultState;                     // "" for the first state

  static void Describe(auto& d) {
    d.Field("parameters", &AnimatorController::parameters);
    d.Field("states", &AnimatorController::states);
    d.Field("transitions", &AnimatorController::transitions);
    d.Field("defaultState", &AnimatorController::defaultState);
  }
};

}  // namespace hx
