#pragma once
// An animator controller: parameters, layers of states with clips, transitions and clip events,
// read from a JSON document.
//
// Document (a single-layer controller may put the layer's keys at the top level):
//   { "name": "Monster",
//     "parameters": [ {"name": "AttackSpeed", "type": "float", "default": 1},
//                     {"name": "Attack", "type": "bool"}, {"name": "Dead", "type": "trigger"} ],
//     "layers": [ { "name": "Base Layer", "weight": 1, "defaultState": "Idle",
//       "states": [ {"name": "Attack", "speed": 1, "speedParameter": "AttackSpeed", "tag": "",
//                    "clip": {"name": "attack", "length": 1.2, "loop": true,
//                             "events": [ {"time": 0.2, "function": "OnBeginAttack"},
//                                         {"time": 0.6, "function": "OnAttack", "int": 0} ]}} ],
//       "transitions": [ {"from": "Idle", "to": "Attack", "duration": 0.1,
//                         "hasExitTime": false, "exitTime": 0.9, "offset": 0,
//                         "conditions": [ {"parameter": "Attack", "mode": "if"} ]} ],
//       "anyStateTransitions": [ {"to": "Dead", "canTransitionToSelf": false,
//                                 "conditions": [ {"parameter": "Dead", "mode": "if"} ]} ] } ] }
// Parameter types: float, int, bool, trigger. Condition modes: if / ifNot (bool, trigger),
// greater / less (float, int), equals / notEqual (int). Durations are seconds; exit times and
// offsets are normalised state times; event times are seconds of clip time. An event argument is
// given as "int", "float" or "string".
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/message.h"

namespace engine {

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
  std::string name;
  int nameHash = 0;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
};

struct AnimationEvent {
  float time = 0.0f;  // seconds of clip time
  std::string functionName;
  MessageArg arg;
};

struct AnimationClip {
  std::string name;
  float length = 1.0f;
  bool loop = false;
  std::vector<AnimationEvent> events;  // sorted by time
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  int parameter = 0;  // index into the controller's parameters
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.0f;
};

struct AnimatorStateTransition {
  int destination = 0;  // state index in the layer
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;
  float duration = 0.0f;            // seconds
  float offset = 0.0f;              // normalised start time in the destination
  bool canTransitionToSelf = true;  // any-state transitions only
};

struct AnimatorState {
  std::string name;
  int nameHash = 0;      // short name
  int fullPathHash = 0;  // "<layer>.<state>"
  std::string tag;
  int tagHash = 0;
  AnimationClip clip;
  float speed = 1.0f;
  int speedParameter = -1;  // float parameter multiplying the speed, or -1
  std::vector<AnimatorStateTransition> transitions;
};

struct AnimatorControllerLayer {
  std::string name;
  float defaultWeight = 1.0f;
  int defaultState = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorStateTransition> anyStateTransitions;
};

class AnimatorController {
 public:
  // The controller of a document; nullptr with one message in `error` naming `source` and the
  // first problem (malformed field, unknown parameter or state, ...).
  static std::shared_ptr<const AnimatorController> Parse(const nlohmann::json& document,
                                                         std::string_view source,
                                                         std::string* error);
  static std::shared_ptr<const AnimatorController> ParseText(std::string_view text,
                                                             std::string_view source,
                                                             std::string* error);

  const std::string& name() const { return name_; }
  const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorControllerLayer>& layers() const { return layers_; }
  // Index of a parameter by name or hash, or -1.
  int FindParameter(std::string_view name) const;
  int FindParameter(int nameHash) const;

 private:
  std::string name_;
  std::vector<AnimatorControllerParameter> parameters_;
  std::vector<AnimatorControllerLayer> layers_;
};

// Hash of a state, tag or parameter name (32-bit FNV-1a), as Animator.StringToHash gives it.
int AnimatorStringToHash(std::string_view name);

}  // namespace engine
